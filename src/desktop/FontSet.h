#pragma once
// The UI's typeface (DejaVu Sans, regular and bold) baked into the ImGui font
// atlas at a ladder of sizes, so text of any size up to the top of the ladder
// is drawn from a bake at least as large and stays sharp; bigger text (only
// on screens over 1440 lines) is scaled up from the largest bake, which
// keeps the atlas a quarter of the size it would be with one more rung.
// Each font file is read once for all its sizes. Falls back to ImGui's
// built-in font, with a warning, when the font files cannot be read.

#include <array>
#include <string>

struct ImFont;

namespace desktop {

class FontSet {
public:
  static constexpr std::array<float, 6> kSizes{14, 20, 28, 40, 56, 80};  ///< pixels
  static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  /// Adds the fonts to the current ImGui context's atlas (before it is built).
  FontSet();

  /// The bake to draw text of `pixels` height from.
  ImFont* pick(float pixels, bool bold) const;
  bool fallback() const { return fallback_; }

private:
  std::array<ImFont*, kSizes.size()> regular_{};
  std::array<ImFont*, kSizes.size()> bold_{};
  bool fallback_ = false;
};

}  // namespace desktop
