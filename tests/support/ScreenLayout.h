#pragma once
// What a player would see wrong on the screen as the UI model stands now,
// worked out from the widgets' rects with no window: texts drawn over each
// other, controls over each other, texts under a control that is not theirs,
// controls under an ad banner, and texts
// straight over the 3D scene with neither a panel behind them nor an outline.
//
// Elements are taken in drawing order (Canvas::drawOrder, then depth first).
// A text counts where its letters are: its rect narrowed to an estimate of
// the ink its string takes at its font size and alignment (DejaVu Sans'
// average advances, wrapped at the rect's width as the renderer wraps).
// Pictures of words (sprite kinds "stunt-", "message-", "countdown-",
// "logo") count as texts over their whole rect. A text or a control that a
// later, mostly opaque picture covers entirely (a dialogue's backdrop, a
// loading screen, a full-screen ad) is out of sight and not looked at.
// Banners are the ad overlay's small and large banners (objects
// "SmallBanner" and "LargeBanner" of its "Banners" layer).

#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/ui/Rect.h"

namespace engine {
class Engine;
}

namespace testing_support {

struct LaidOutElement {
  std::string path;  ///< object names from the root canvas, "/"-separated
  engine::Rect rect;  ///< screen pixels, origin bottom-left
};

struct ScreenLayout {
  std::vector<LaidOutElement> texts;     ///< in sight, with their ink rects
  std::vector<LaidOutElement> controls;  ///< buttons, toggles and sliders in sight
  std::vector<LaidOutElement> banners;
  /// Texts in sight with no solid panel behind them and no outline: over the
  /// 3D scene they do not read on a pale sky.
  std::vector<LaidOutElement> bare;
  /// (control, banner) for each control that a banner drawn after it overlaps.
  std::vector<std::pair<std::string, std::string>> covered;

  /// One line per fault: two texts or two controls overlapping, a text under
  /// another's control, a control under a banner, a bare text.
  std::vector<std::string> faults() const;
  const LaidOutElement* findText(const std::string& name) const;
};

/// The UI as drawn on a screen of `screen` pixels.
ScreenLayout layOut(const engine::Engine& engine, glm::vec2 screen);

}  // namespace testing_support
