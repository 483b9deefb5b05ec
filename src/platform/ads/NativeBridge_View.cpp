// The exit dialog and the toast on the ad overlay.

#include <algorithm>

#include "platform/ads/AdMediationService.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/NativeBridge.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace ads {
namespace {

using engine::Color;
using Align = engine::Text::Alignment;

// Sets both the toast's lettering and the estimate of its width, so the two change together.
constexpr int kToastFontSize = 24;

// Dark as the game's own dialogues, so quitting does not flash a white card.
const Color kDialogPanel = Color::rgb8(28, 36, 52);
const Color kDialogInk = Color::rgb8(236, 240, 248);

/// A button of the dialog in `fill`, with a white caption.
void paint(engine::Button& button, Color fill) {
  // A button without an image, or without a child named "Caption" that carries text, keeps its own
  // look there.
  if (auto* image = button.gameObject().getComponent<engine::Image>()) image->color = fill;
  if (engine::Transform* caption = button.gameObject().transform().find("Caption")) {
    if (auto* text = caption->gameObject().getComponent<engine::Text>()) {
      text->color = Color::white();
      text->bold = true;
    }
  }
}

}  // namespace

// Compares the dialog flag and the toast text with what is drawn and builds or removes only the
// difference. The dialog comes first because the toast part returns early.
void NativeBridge::syncView() {
  if (!exitDialog_) {
    AdOverlay::remove(exitView_);
  } else if (!AdOverlay::alive(exitView_)) {
    // The whole dialog hangs under this backdrop, so exitView_ alone stands for it. It is built
    // once and left as it is while the flag stays set.
    engine::GameObject& dim =
        overlay_.backdrop(overlay_.layer(AdOverlay::Layer::Dialogs), "ExitDialog", Color(0.0f, 0.0f, 0.0f, 0.6f));
    engine::GameObject& box = overlay_.panel(dim, "Box", {}, kDialogPanel);
    AdOverlay::pin(box, {0.5f, 0.5f}, {0.5f, 0.5f}, {620.0f, 300.0f});
    const Color ink = kDialogInk;
    overlay_.label(box, "Title", "Exit " + mediation_.appName() + "?", 40, ink, Align::UpperCenter, 28.0f).bold = true;
    overlay_.label(box, "Message", "Do you really want to quit the game?", 26, ink, Align::MiddleCenter, 28.0f);
    // Both button callbacks hold a bare pointer to this bridge, so it must outlive any press on
    // them.
    engine::Button& yes = overlay_.button(box, "Yes", {}, "Yes", [this] { confirmExit(); });
    // The right edge of "Yes" lies 20 units left of the box's middle and the left edge of "No" 20
    // units right of it, a gap of 40.
    AdOverlay::pin(yes.gameObject(), {0.5f, 0.0f}, {1.0f, 0.0f}, {200.0f, 64.0f}, {-20.0f, 28.0f});
    paint(yes, Color::rgb8(225, 60, 55));
    engine::Button& no = overlay_.button(box, "No", {}, "No", [this] { dismissExitDialog(); });
    AdOverlay::pin(no.gameObject(), {0.5f, 0.0f}, {0.0f, 0.0f}, {200.0f, 64.0f}, {20.0f, 28.0f});
    paint(no, Color::rgb8(60, 185, 95));
    exitView_ = dim;
  }

  if (!toast_) {
    AdOverlay::remove(toastView_);
    return;
  }
  // A live toast with the same text stays; a changed text means a new pill, since the width
  // depends on it.
  if (AdOverlay::alive(toastView_) && toastViewText_ == *toast_) return;
  AdOverlay::remove(toastView_);
  // Wide enough for the text at an average glyph width, within the screen.
  const float canvasWidth = overlay_.canvasSize().x;
  // Twenty characters give 20 * 24 * 0.55 + 64 = 328 units. The inner max keeps the upper bound at
  // 200 or more on a narrow canvas, because std::clamp needs its bounds in order.
  const float width = std::clamp(static_cast<float>(toast_->size()) * kToastFontSize * 0.55f + 64.0f, 200.0f,
                                 std::max(200.0f, canvasWidth - 40.0f));
  engine::GameObject& pill = overlay_.panel(overlay_.layer(AdOverlay::Layer::Toasts), "Toast", {},
                                            Color(0.1f, 0.1f, 0.1f, 0.88f));
  AdOverlay::pin(pill, {0.5f, 0.0f}, {0.5f, 0.0f}, {width, 60.0f}, {0.0f, 110.0f});
  pill.getComponent<engine::Image>()->raycastTarget = false;  // a toast never stops a press
  overlay_.label(pill, "Text", *toast_, kToastFontSize, Color::white(), Align::MiddleCenter, 12.0f);
  toastView_ = pill;
  toastViewText_ = *toast_;
}

}  // namespace ads
