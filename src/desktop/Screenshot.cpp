#include "desktop/Screenshot.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

namespace desktop {

Screenshot Screenshot::capture(glm::ivec2 size) {
  Screenshot s;
  s.width = std::max(size.x, 0);
  s.height = std::max(size.y, 0);
  const std::size_t row = static_cast<std::size_t>(s.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(s.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  s.rgba.resize(bottomUp.size());
  for (int y = 0; y < s.height; ++y) {
    std::memcpy(&s.rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(s.height - 1 - y) * row], row);
  }
  // The window has no use for alpha; a PNG viewer would show holes.
  for (std::size_t i = 3; i < s.rgba.size(); i += 4) s.rgba[i] = 255;
  return s;
}

bool Screenshot::savePng(const std::filesystem::path& path) const {
  if (width <= 0 || height <= 0) {
    spdlog::error("Screenshot {}: nothing to save", path.string());
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    spdlog::error("Screenshot {}: cannot write the file", path.string());
    return false;
  }
  spdlog::info("Screenshot {} ({}x{})", path.string(), width, height);
  return true;
}

}  // namespace desktop
