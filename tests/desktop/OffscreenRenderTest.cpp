// Renders a level's driving scene through the real window path (offscreen
// with no display) and checks the saved frame.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "desktop/TestScene.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Pixels are packed as three bytes each, row after row from the top, with no padding. at() does no
// bounds check, so callers must keep x and y inside the picture.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  glm::vec3 at(int x, int y) const {
    // With a width of 1280, pixel (800, 8) starts at byte (8 * 1280 + 800) * 3 = 33120.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  }
};

Image load(const fs::path& path) {
  Image image;
  int channels = 0;
  // The last argument makes stb_image convert to three channels, so the buffer holds three bytes a
  // pixel even if the file has alpha; channels only receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 3);
  // A file that can't be read gives a picture with no pixels. If it is missing, the size stays 0 x
  // 0 and the test stops at its width assertion, before at() would index an empty vector.
  if (!data) return image;
  image.rgb.assign(data, data + static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
  stbi_image_free(data);
  return image;
}

/// How far a colour lies from the line of colours between two others.
float distanceToSegment(glm::vec3 c, glm::vec3 a, glm::vec3 b) {
  const glm::vec3 ab = b - a;
  // The projection is clamped to the segment's ends. When a and b are equal, the 1e-6 floor
  // prevents 0 / 0 and the result is the plain distance to a.
  const float t = std::clamp(glm::dot(c - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
  return glm::length(c - (a + ab * t));
}

class OffscreenRender : public testing_support::EngineFixture {};

TEST_F(OffscreenRender, LevelSceneFillsTheWindowWithItsSkyAndManyColours) {
  const scenes::LevelData level = desktop_testing::firstLevel();
  desktop_testing::buildTestScene(engine(), level);

  const fs::path png = fs::path(testing::TempDir()) / "offscreen_render_test.png";
  // A picture left by an earlier run would otherwise be loaded and checked if this run saved
  // nothing.
  fs::remove(png);
  desktop::WindowOptions options;
  options.screenshotPath = png.string();
  options.screenshotAt = 0.5;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  ASSERT_EQ(desktop::runWindowed(engine(), *session, options), 0);
  EXPECT_GE(time().time(), 0.5);

  const Image image = load(png);
  ASSERT_EQ(image.width, 1280);
  ASSERT_EQ(image.height, 720);

  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3) {
    colours.insert(static_cast<std::uint32_t>(image.rgb[i]) << 16 | static_cast<std::uint32_t>(image.rgb[i + 1]) << 8 | image.rgb[i + 2]);
  }
  EXPECT_GT(colours.size(), 2000u) << "a lit, textured, fogged scene has thousands of shades";

  // Across the top of the frame, clear of the UI, is the level's sky: colours
  // between its zenith and its horizon.
  const glm::vec3 top(level.lighting.skyTop), horizon(level.lighting.skyHorizon);
  int sky = 0, samples = 0;
  // The loop takes 26 samples, and 26 * 8 / 10 is 20 in whole numbers, so up to six may be
  // something other than sky.
  for (int x = 600; x <= 1100; x += 20, ++samples) {
    if (distanceToSegment(image.at(x, 8), top, horizon) < 0.05f) ++sky;
  }
  EXPECT_GE(sky, samples * 8 / 10) << "top-row pixel at 800: " << image.at(800, 8).r << "," << image.at(800, 8).g << ","
                                   << image.at(800, 8).b;
}

}  // namespace
