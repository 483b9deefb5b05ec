#pragma once
// The kind of country a level lies in, read from what every level file
// already names, the texture of its ground, so no level needs a new field:
// which terrain and horizon surround its track, how hazy and cloudy its sky
// is, and which plants and props the roadside dressing stands on its ground.

#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "scenes/levels/LevelData.h"

namespace scenes {

enum class LevelTheme {
  Meadow,  ///< grass: rolling hills, rocky mountains with snow on the peaks; trees, pines, bushes, tufts
  Desert,  ///< sand: dunes, sandstone ranges; cacti, dry scrub, sandstone boulders
  Coast,   ///< water: open sea, islands and a coast far off; nothing stands on the water
  City,    ///< concrete: flat ground, a skyline all round; street lamps and trimmed hedges
  Snow,    ///< snow: white slopes, high peaks; snow-laden pines, grey boulders
  Quarry,  ///< dirt: terraced pits and mesas; boulders, dry scrub, the odd pine
  Moon,    ///< rock: grey craters and hills; boulders alone
};

/// The theme a ground texture stands for; a texture no theme claims is a meadow.
LevelTheme themeOfTexture(const std::string& texture);

/// The level's ground: its widest plane piece, or null when it has none.
const TrackPiece* groundPlane(const LevelData& level);

/// The theme of a level's ground texture; a level with no ground plane is a meadow.
LevelTheme themeOf(const LevelData& level);

/// How the theme's air looks.
struct ThemeAir {
  float fogDensity;  ///< exponential-squared, per metre: the haze the horizon fades into
  float cloudCover;  ///< 0 clear .. 1 overcast
};
ThemeAir airOf(LevelTheme theme);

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
