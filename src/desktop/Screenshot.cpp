#include "desktop/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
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
  // The picture goes where it was asked for and nowhere else: a missing
  // folder is the caller's mistake, not something to create.
  std::error_code ec;
  const std::filesystem::path parent = path.parent_path();
  if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
    spdlog::error("Screenshot {}: folder {} does not exist", path.string(), parent.string());
    return false;
  }
  // Encoded in memory first, so that every write error (a full disk, a
  // device that takes nothing) is seen here, up to the closing flush.
  std::vector<std::uint8_t> png;
  const auto append = [](void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    spdlog::error("Screenshot {}: the picture could not be encoded", path.string());
    return false;
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    spdlog::error("Screenshot {}: cannot open the file: {}", path.string(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    spdlog::error("Screenshot {}: cannot write the file: {}", path.string(), std::strerror(written ? errno : writeError));
    // A half-written picture is worse than none.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
  }
  spdlog::info("Screenshot {} ({}x{})", path.string(), width, height);
  return true;
}

}  // namespace desktop
