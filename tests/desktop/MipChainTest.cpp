// The CPU-made mip chain: every level half the one above down to 1 x 1, and
// each pixel the average of what it covers, odd sides included.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/MipChain.h"

namespace {

desktop::PaintedImage image(int w, int h, std::uint8_t (*pixel)(int x, int y, int c)) {
  desktop::PaintedImage im{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) im.rgba.push_back(pixel(x, y, c));
  return im;
}

TEST(MipChain, HalvesEachSideDownToOnePixel) {
  struct Case {
    int w, h;
    std::vector<std::pair<int, int>> sizes;
  };
  const Case cases[] = {
      {4, 4, {{4, 4}, {2, 2}, {1, 1}}},
      {8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}},
      {5, 3, {{5, 3}, {2, 1}, {1, 1}}},
      {1, 1, {{1, 1}}},
  };
  for (const Case& c : cases) {
    const auto chain = desktop::mipChain(image(c.w, c.h, [](int, int, int) -> std::uint8_t { return 7; }));
    ASSERT_EQ(chain.size(), c.sizes.size()) << c.w << "x" << c.h;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i].width, c.sizes[i].first) << c.w << "x" << c.h << " level " << i;
      EXPECT_EQ(chain[i].height, c.sizes[i].second) << c.w << "x" << c.h << " level " << i;
      EXPECT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(chain[i].width) * chain[i].height * 4);
      EXPECT_EQ(chain[i].rgba[0], 7);
    }
  }
}

TEST(MipChain, EachPixelIsTheAverageOfWhatItCovers) {
  // A 2 x 2 checker of black and white in every channel: grey below it.
  auto chain = desktop::mipChain(image(2, 2, [](int x, int y, int) -> std::uint8_t { return (x + y) % 2 ? 255 : 0; }));
  ASSERT_EQ(chain.size(), 2u);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(chain[1].rgba[c], 128);

  // An odd side: the last of three columns (0, 0, 90) is folded into the last pixel.
  chain = desktop::mipChain(image(3, 1, [](int x, int, int) -> std::uint8_t { return x == 2 ? 90 : 0; }));
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[1].rgba[0], 30);
}

TEST(MipChain, AnEmptyOrShortImageGivesNoChain) {
  EXPECT_TRUE(desktop::mipChain({}).empty());
  EXPECT_TRUE(desktop::mipChain({4, 4, std::vector<std::uint8_t>(10)}).empty());
}

}  // namespace
