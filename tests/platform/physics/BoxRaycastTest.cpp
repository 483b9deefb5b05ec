// The exact ray test against a box, in the box's own frame.

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/BoxRaycast.h"

namespace {

using engine::rayThroughBox;

struct Case {
  std::string what;
  glm::vec3 from, to;
  std::optional<float> fraction;  // nullopt: a miss
  glm::vec3 normal{0.0f};
};

TEST(BoxRaycast, MeetsTheBoxWhereTheSegmentFirstEntersIt) {
  const glm::vec3 half{2.0f, 0.5f, 1.0f};
  const Case cases[] = {
      {"straight down on the top", {0, 1.5f, 0}, {0, -1.5f, 0}, 1.0f / 3.0f, {0, 1, 0}},
      {"slanting onto the top", {1, 1.5f, 0.5f}, {1.5f, -0.5f, 0.25f}, 0.5f, {0, 1, 0}},
      {"into the side", {4, 0, 0}, {0, 0, 0}, 0.5f, {1, 0, 0}},
      {"into the far end", {0, 0, -3}, {0, 0, 3}, 1.0f / 3.0f, {0, 0, -1}},
      // Right at an edge the face entered last decides; no rounding.
      {"just inside the top edge", {1.99f, 1.5f, 0}, {1.99f, -1.5f, 0}, 1.0f / 3.0f, {0, 1, 0}},
      {"through the edge itself", {3, 1.5f, 0}, {1, -0.5f, 0}, 0.5f, {1, 0, 0}},
      {"beside the box", {2.5f, 1.5f, 0}, {2.5f, -1.5f, 0}, std::nullopt},
      {"alongside a face, outside", {-5, 0.6f, 0}, {5, 0.6f, 0}, std::nullopt},
      {"stops short of the box", {0, 3, 0}, {0, 1, 0}, std::nullopt},
      {"starts past the box", {0, -1, 0}, {0, -3, 0}, std::nullopt},
      {"ends on the surface", {0, 1.5f, 0}, {0, 0.5f, 0}, 1.0f, {0, 1, 0}},
      // From inside, the nearest face says whether the segment is on its way in.
      {"inside, heading down from under the top", {0, 0.4f, 0}, {0, -2, 0}, 0.0f, {0, 1, 0}},
      {"inside, heading out through the top", {0, 0.4f, 0}, {0, 2, 0}, std::nullopt},
      {"inside, near the end, heading in", {0, 0, -0.95f}, {0, 0, 2}, 0.0f, {0, 0, -1}},
      {"from nowhere", {std::nanf(""), 0, 0}, {0, -2, 0}, std::nullopt},
      {"to infinity", {0, 1.5f, 0}, {0, -std::numeric_limits<float>::infinity(), 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto hit = rayThroughBox(c.from, c.to, half);
    ASSERT_EQ(hit.has_value(), c.fraction.has_value()) << c.what;
    if (!hit) continue;
    EXPECT_NEAR(hit->fraction, *c.fraction, 1e-6f) << c.what;
    EXPECT_EQ(hit->normal, c.normal) << c.what;
  }
}

}  // namespace
