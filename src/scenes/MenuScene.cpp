#include "game/services/ConsentScript.h"
#include "platform/engine/Scene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {
namespace {

using engine::Color;

/// The consent prompt: ConsentScript on its object, the dialog as first child.
void buildConsentPrompt(engine::Scene& scene, UiBuilder& ui) {
  engine::GameObject& canvas = ui.canvas("ConsentCanvas", 100);
  auto& consent = canvas.addComponent<ConsentScript>();
  engine::Ref<ConsentScript> handler(consent);

  engine::Image& dialog = ui.panel(canvas, "ConsentDialog", Place::fill(), Color(0, 0, 0, 0.6f));
  engine::GameObject& box = ui.panel(dialog.gameObject(), "ConsentBox", Place::center({720, 400}), Color::rgb8(32, 38, 52)).gameObject();
  ui.text(box, "ConsentTitle", Place::at({0.5f, 1.0f}, {660, 70}, {0, -55}), "<b>Your privacy</b>", 34, Color::white());
  ui.text(box, "ConsentBody", Place::center({640, 150}, {0, 20}),
          "Stunt Drive shows ads to stay free. May we use your data to show ads\nthat suit you? "
          "You can read how we use it in our privacy policy.",
          20, Color::rgb8(220, 226, 236));
  ui.button(box, "PrivacyPolicyButton", Place::at({0.25f, 0.0f}, {220, 44}, {0, 125}), "Privacy policy",
            [handler] { handler->openPrivacyPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "TermsButton", Place::at({0.75f, 0.0f}, {220, 44}, {0, 125}), "Terms",
            [handler] { handler->openTermPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "ConsentNoButton", Place::at({0.25f, 0.0f}, {260, 64}, {0, 55}), "No, thanks",
            [handler] { handler->No(); }, Color::rgb8(120, 126, 140));
  ui.button(box, "ConsentYesButton", Place::at({0.75f, 0.0f}, {260, 64}, {0, 55}), "Yes, I agree",
            [handler] { handler->Yes(); }, Color::rgb8(60, 180, 90));
  dialog.gameObject().setActive(false);  // ConsentScript decides before the first frame
  (void)scene;
}

}  // namespace

void buildMenuScene(engine::Scene& scene) {
  UiBuilder ui(scene);
  buildConsentPrompt(scene, ui);
}

}  // namespace scenes
