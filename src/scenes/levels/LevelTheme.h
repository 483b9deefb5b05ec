#pragma once
// What kind of place a level is, read from what the level already carries:
// the pattern of its ground (the largest flat piece). The roadside dressing
// picks its plants and props by it.

#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "scenes/levels/LevelData.h"

namespace scenes {

enum class LevelTheme {
  Meadow,  ///< grass: broadleaf trees, pines, bushes, tufts of grass, a few stones
  Desert,  ///< sand: cacti, dry scrub, sandstone boulders
  Snow,    ///< snow: snow-laden pines, grey boulders
  City,    ///< concrete: street lamps and trimmed hedges
  Quarry,  ///< dirt: boulders, dry scrub, the odd pine
  Barren,  ///< bare rock: boulders alone
  Water,   ///< open water under the track: nothing stands on it
};

/// The ground the level's props stand on: a flat rectangle, turned by yaw.
struct LevelGround {
  glm::vec3 centre{0.0f};    ///< middle of its top face, metres
  glm::vec2 halfSize{0.0f};  ///< half its extent along its own x and z, metres
  float yaw = 0;             ///< degrees about +y
  LevelTheme theme = LevelTheme::Meadow;
  std::size_t piece = 0;     ///< its index in the level's pieces

  /// Whether a point (x, z) lies on it at least `margin` metres in from its edges.
  bool contains(glm::vec2 xz, float margin) const;
};

/// The level's widest flat box or plane (neither pitched nor rolled, at
/// least 60 m each way), if it has one.
std::optional<LevelGround> groundOf(const LevelData& level);

}  // namespace scenes
