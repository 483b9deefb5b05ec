#pragma once
// Reads the frame just rendered (before the swap) and saves it as a PNG.

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/vec2.hpp>

namespace desktop {

struct Screenshot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  ///< rows top to bottom

  /// The bound framebuffer's pixels, `size` pixels from the bottom-left.
  static Screenshot capture(glm::ivec2 size);
  /// False, with a logged reason, when the file cannot be written.
  bool savePng(const std::filesystem::path& path) const;
};

}  // namespace desktop
