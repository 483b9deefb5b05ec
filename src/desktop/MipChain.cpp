#include "desktop/MipChain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace desktop {
namespace {

PaintedImage half(const PaintedImage& in) {
  PaintedImage out;
  out.width = std::max(1, in.width / 2);
  out.height = std::max(1, in.height / 2);
  out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  // Each output pixel covers source columns [x0, x1) and rows [y0, y1): two
  // of each, or one where the source side is 1; an odd side's last row or
  // column goes to the last output pixel, as three.
  for (int y = 0; y < out.height; ++y) {
    const int y0 = y * 2, y1 = y == out.height - 1 ? in.height : std::min(in.height, y0 + 2);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * 2, x1 = x == out.width - 1 ? in.width : std::min(in.width, x0 + 2);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = &in.rgba[(static_cast<std::size_t>(sy) * in.width + x0) * 4];
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      std::uint8_t* o = &out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

}  // namespace

std::vector<PaintedImage> mipChain(PaintedImage image) {
  std::vector<PaintedImage> chain;
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
    return chain;
  }
  chain.push_back(std::move(image));
  while (chain.back().width > 1 || chain.back().height > 1) chain.push_back(half(chain.back()));
  return chain;
}

}  // namespace desktop
