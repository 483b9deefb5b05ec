// The roadside dressing of the shipped levels: nothing on a road or the
// driving line, sparser at low quality, and drawn only (no collider, nothing
// that runs a frame).

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/RoadsideDressing.h"
#include "support/EngineFixture.h"

namespace {

using scenes::DressingItem;
using scenes::DressingKind;
using scenes::RoadsideDressing;

// Keeps the nesting of the level's tracks, one list of segment paths for each run. The result is
// used both to plan the dressing and to check it, so both see the same roads.
std::vector<std::vector<scenes::SegmentPath>> traceAll(const scenes::LevelData& level) {
  std::vector<std::vector<scenes::SegmentPath>> runs;
  for (const auto& run : level.tracks) runs.push_back(scenes::RoadCentreline::trace(run));
  return runs;
}

// Projects p on the line through a and b and clamps to the ends. For a (0, 0) and b (10, 0), p (5,
// 3) gives t 0.5 and distance 3, while p (13, 4) gives t 1.3, clamped to 1, and distance 5. A
// segment of no length would divide by zero, so its t is 0.
float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float t = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

/// How far the item's foot is inside the nearest road's edge (negative: outside).
float intoRoad(const DressingItem& item, const std::vector<std::vector<scenes::SegmentPath>>& runs) {
  // Largest value of half the width less the distance to a frame's centre, on the ground plane
  // with height ignored. With a road 10 wide and a frame 8 away it is 5 - 8 = -3, so 3 outside. A
  // level without frames leaves minus infinity, which passes the checks as clear.
  float worst = -std::numeric_limits<float>::infinity();
  const glm::vec2 p(item.position.x, item.position.z);
  for (const auto& run : runs) {
    for (const auto& path : run) {
      for (const auto& f : path.frames) worst = std::max(worst, path.width / 2 - glm::length(p - glm::vec2(f.position.x, f.position.z)));
    }
  }
  return worst;
}

// Shortest distance on the ground plane to the driving line. A line of fewer than two points has
// no segment and gives infinity.
float toLine(const DressingItem& item, const std::vector<glm::vec3>& line) {
  float best = std::numeric_limits<float>::infinity();
  const glm::vec2 p(item.position.x, item.position.z);
  // Written as i + 1 < size, because size() - 1 would wrap round on an empty line.
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    best = std::min(best, distanceToSegment(p, {line[i].x, line[i].z}, {line[i + 1].x, line[i + 1].z}));
  }
  return best;
}

class RoadsideDressingTest : public testing_support::EngineFixture {};

TEST(RoadsideDressing, ShippedLevelsKeepTheRoadsAndTheDrivingLineClear) {
  const auto set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  ASSERT_GE(set.levels.size(), 20u);
  int dressed = 0, signs = 0;
  for (const auto& level : set.levels) {
    SCOPED_TRACE(level.path);
    const auto runs = traceAll(level);
    const auto high = RoadsideDressing::plan(level, runs, false);
    const auto low = RoadsideDressing::plan(level, runs, true);
    EXPECT_EQ(high.size(), RoadsideDressing::plan(level, runs, false).size()) << "the same level dresses the same way";
    for (const auto* items : {&high, &low}) {
      for (const DressingItem& item : *items) {
        // Signs belong close to the road, so they need just over 1 of distance from its edge and
        // are not held to the driving line's clear band.
        if (item.kind == DressingKind::JumpSign) {
          // A sign stands beside its road, off the surface.
          EXPECT_LT(intoRoad(item, runs), -1.0f);
          continue;
        }
        // The 0.01 allows for rounding in an item placed right at the clearance.
        EXPECT_LT(intoRoad(item, runs), -RoadsideDressing::kRoadClearance + 0.01f);
        // The clear band is kept with the line sampled every 3 m.
        EXPECT_GT(toLine(item, level.drivingLine), RoadsideDressing::kLineClearance - 0.2f);
      }
    }
    // Counts whatever is not a jump sign, as the quality setting is judged on these items alone.
    const auto plants = [](const std::vector<DressingItem>& items) {
      return std::count_if(items.begin(), items.end(), [](const DressingItem& i) { return i.kind != DressingKind::JumpSign; });
    };
    // Some levels may have no plants, and 0 < 0 would fail them. With 100 plants at high quality,
    // at most 49 may stay at low.
    if (plants(high) > 0) {
      ++dressed;
      EXPECT_LT(plants(low) * 2, plants(high)) << "low quality places well under half as many";
    }
    // Signs are counted from the high quality plan alone, so no sign is counted twice.
    signs += static_cast<int>(high.size() - static_cast<std::size_t>(plants(high)));
  }
  // Most levels stand on a land theme, and jumps are common.
  EXPECT_GE(dressed, 12);
  EXPECT_GE(signs, 5);
}

TEST_F(RoadsideDressingTest, TheDressingIsDrawnOnly) {
  const auto set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  const auto level = std::find_if(set.levels.begin(), set.levels.end(), [](const auto& l) { return l.mode == 0 && l.number == 4; });
  ASSERT_NE(level, set.levels.end());
  engine::GameObject& root = scenes::LevelBuilder::build(scene(), *level);
  engine::Transform* track = root.transform().find("Track");
  ASSERT_NE(track, nullptr);
  engine::Transform* dressing = track->find("Dressing");
  ASSERT_NE(dressing, nullptr);
  const auto parts = dressing->gameObject().getComponentsInChildren<engine::MeshRenderer>(true);
  // Gives the checks below something to work on: an empty dressing would have no colliders either.
  ASSERT_GT(parts.size(), 50u);
  EXPECT_TRUE(dressing->gameObject().getComponentsInChildren<engine::Collider>(true).empty());
  for (const engine::Transform* copy : dressing->children()) {
    EXPECT_EQ(copy->gameObject().components().size(), 1u) << "a mesh renderer and nothing else";
  }
  // Every copy of a kind shares one mesh and one material: one instanced draw a kind.
  std::set<const void*> geometries, materials;
  // Pointers are compared, not contents, so two equal meshes held as separate objects count as
  // two. With 300 copies of 4 kinds, both sets must end with 4 entries; a mesh made for each copy
  // would give 300 and break the limit.
  for (const auto* r : parts) {
    geometries.insert(r->mesh.geometry.get());
    materials.insert(r->material.get());
  }
  EXPECT_EQ(geometries.size(), materials.size());
  EXPECT_LE(geometries.size(), static_cast<std::size_t>(scenes::kDressingKindCount));
}

}  // namespace
