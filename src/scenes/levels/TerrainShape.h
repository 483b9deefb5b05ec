#pragma once
// The height of the country round a level's track. Flat at the ground
// plane's height wherever the car can be — under and beside every piece,
// road, volume, scenery item and the driving line, out to kFlatMargin — so
// the ground drawn there is the ground the car meets and no hill rises into
// the road or hides a gap; beyond that it rolls into the level theme's hills
// and, far off, its mountains, dunes or mesas, which make the horizon.
// Deterministic: the same level always gives the same heights.

#include <vector>

#include <glm/vec2.hpp>

#include "scenes/levels/LevelData.h"
#include "scenes/levels/LevelTheme.h"
#include "scenes/levels/RoadCentreline.h"

namespace scenes {

class TerrainShape {
public:
  /// Metres from anything the car can reach within which the ground stays
  /// flat at the ground plane's height.
  static constexpr float kFlatMargin = 60.0f;
  /// Metres the terrain reaches past everything the level places: beyond
  /// the camera's far clip from any point of the track.
  static constexpr float kReach = 900.0f;

  /// `groundY` is the ground plane's surface height; `traced`, when given,
  /// is each of the level's track runs as RoadCentreline traces it.
  TerrainShape(const LevelData& level, LevelTheme theme, float groundY,
               const std::vector<std::vector<SegmentPath>>* traced = nullptr);

  LevelTheme theme() const { return theme_; }
  float groundY() const { return groundY_; }
  /// World height of the terrain's surface at (x, z).
  float heightAt(float x, float z) const;
  /// Metres from (x, z) to the nearest thing the car can reach, seen from
  /// above (measured on a grid: within a cell's size).
  float trackDistance(float x, float z) const;
  /// The terrain's extent, world x and z.
  glm::vec2 minCorner() const { return min_; }
  glm::vec2 maxCorner() const { return max_; }

private:
  float riseAt(float x, float z, float distance) const;

  LevelTheme theme_;
  float groundY_;
  glm::vec2 min_{0.0f}, max_{0.0f};
  float cell_ = 10.0f;
  int columns_ = 0, rows_ = 0;
  std::vector<float> distance_;  ///< metres, per grid cell
};

}  // namespace scenes
