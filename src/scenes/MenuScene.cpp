#include "game/services/ConsentScript.h"
#include "platform/engine/Scene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/ui/LevelLoadingScreen.h"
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
  ui.button(box, "PrivacyPolicyButton", Place::row(0.25f, 140, {220, 44}), "Privacy policy",
            [handler] { handler->openPrivacyPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "TermsButton", Place::row(0.75f, 140, {220, 44}), "Terms",
            [handler] { handler->openTermPolicy(); }, Color::rgb8(70, 80, 100));
  ui.button(box, "ConsentNoButton", Place::row(0.25f, 55, {260, 64}), "No, thanks",
            [handler] { handler->No(); }, Color::rgb8(120, 126, 140));
  ui.button(box, "ConsentYesButton", Place::row(0.75f, 55, {260, 64}), "Yes, I agree",
            [handler] { handler->Yes(); }, Color::rgb8(60, 180, 90));
  dialog.gameObject().setActive(false);  // ConsentScript decides before the first frame
  (void)scene;
}

/// The menu's backdrop: the game's title over a dusk gradient.
void buildBackdrop(UiBuilder& ui) {
  engine::GameObject& canvas = ui.canvas("MenuBackdrop", -10);
  engine::Image& sky = ui.image(canvas, "Backdrop", Place::fill(), sprite("gradient-top"), Color::rgb8(40, 70, 130));
  sky.raycastTarget = false;
  ui.image(canvas, "Logo", Place::at({0.5f, 1.0f}, {720, 180}, {0, -60}), sprite("logo", 720, 180));
}

}  // namespace

void buildMenuScene(engine::Scene& scene) {
  UiBuilder ui(scene);
  buildBackdrop(ui);
  buildConsentPrompt(scene, ui);
  addLevelLoadingScreen(ui);
}

}  // namespace scenes
