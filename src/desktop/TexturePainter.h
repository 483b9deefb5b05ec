#pragma once
// Paints the pixels of a procedural engine::Texture from its pattern name and
// two colours, so that no image files are needed. Deterministic: the same
// texture always gives the same pixels.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/engine/render/Texture.h"

namespace desktop {

struct PaintedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4, rows top to bottom
};

class TexturePainter {
public:
  /// Largest side painted; a bigger (or non-positive) size in the asset is
  /// replaced by a fallback with a warning.
  static constexpr int kMaxSide = 2048;

  /// Patterns: solid, checker, stripes, noise, asphalt, grid, gradient
  /// (colorA at the top row to colorB at the bottom), clouds, dirt, grass,
  /// bricks, wood, carbon, flames, chevrons, rock, sand, water, concrete,
  /// snow, metal. An unknown
  /// pattern paints solid colorA, with a warning.
  static PaintedImage paint(const engine::Texture& texture);
  static bool knowsPattern(std::string_view pattern);
};

}  // namespace desktop
