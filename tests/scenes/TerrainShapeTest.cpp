// The terrain round a level: flat wherever the car can be, so the ground it
// sees is the ground it meets, and rising into a horizon beyond.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelTheme.h"
#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/TerrainMesh.h"
#include "scenes/levels/TerrainShape.h"

namespace {

using scenes::LevelTheme;

const scenes::LevelSet& shipped() {
  static const scenes::LevelSet set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  return set;
}

// Under and beside every piece, road, volume and the driving line the terrain
// is the ground plane itself: no hill in the road, none over a gap the car
// can fall through. And every level's country rises somewhere into a horizon.
TEST(TerrainShape, FlatWhereTheCarCanBeAndRisingBeyond) {
  const auto& set = shipped();
  ASSERT_TRUE(set.errors.empty()) << set.errors.front();
  ASSERT_GE(set.levels.size(), 30u) << "fifteen levels a mode";
  for (const scenes::LevelData& level : set.levels) {
    SCOPED_TRACE(level.path);
    const scenes::TrackPiece* ground = scenes::groundPlane(level);
    ASSERT_NE(ground, nullptr);
    const float groundY = ground->place.position.y;
    const scenes::TerrainShape shape(level, scenes::themeOf(level), groundY);
    std::vector<glm::vec3> reached(level.drivingLine.begin(), level.drivingLine.end());
    for (const auto& p : level.pieces) {
      if (p.shape != scenes::PieceShape::Plane) reached.push_back(p.place.position);
    }
    for (const auto& v : level.volumes) reached.push_back(v.place.position);
    for (const auto& run : level.tracks) {
      for (const auto& path : scenes::RoadCentreline::trace(run)) {
        for (const auto& frame : path.frames) {
          // The road's edges too, and a car's length beyond them.
          for (float side : {-1.0f, 1.0f}) reached.push_back(frame.position + frame.right() * side * (path.width / 2 + 5));
        }
      }
    }
    ASSERT_GT(reached.size(), 2u);
    for (const glm::vec3& p : reached) {
      ASSERT_EQ(shape.heightAt(p.x, p.z), groundY) << "at " << p.x << ", " << p.z;
    }

    // The tallest point of the mesh: a city's is a tower, the others' a hill.
    float highest = groundY;
    for (const auto& tile : scenes::TerrainMesh::build(shape)) {
      for (const auto& v : tile.geometry->vertices) highest = std::max(highest, tile.centre.y + v.position.y);
    }
    EXPECT_GT(highest, groundY + 40.0f);
  }
}

TEST(TerrainShape, ThemeFollowsTheGroundTexture) {
  const struct {
    const char* texture;
    LevelTheme theme;
  } cases[] = {{"grass", LevelTheme::Meadow}, {"sand", LevelTheme::Desert},  {"water", LevelTheme::Coast},
               {"concrete", LevelTheme::City}, {"snow", LevelTheme::Snow},    {"dirt", LevelTheme::Quarry},
               {"rock", LevelTheme::Moon},     {"", LevelTheme::Meadow},      {"checker", LevelTheme::Meadow}};
  for (const auto& c : cases) {
    scenes::LevelData level;
    scenes::TrackPiece small, wide;
    small.shape = wide.shape = scenes::PieceShape::Plane;
    small.size = {10, 1, 10};
    small.texture = "snow";
    wide.size = {100, 1, 100};
    wide.texture = c.texture;
    level.pieces = {small, wide};
    EXPECT_EQ(scenes::themeOf(level), c.theme) << c.texture;  // the widest plane decides
  }
  EXPECT_EQ(scenes::themeOf(scenes::LevelData{}), LevelTheme::Meadow);
}

}  // namespace
