#pragma once
// The kind of country a level lies in: which terrain and horizon surround its
// track and how hazy and cloudy its sky is. Read from what every level file
// already names, its ground plane's texture, so no level needs a new field.

#include "scenes/levels/LevelData.h"

namespace scenes {

enum class LevelTheme {
  Meadow,  ///< grass: rolling hills, rocky mountains with snow on the peaks
  Desert,  ///< sand: dunes, sandstone ranges
  Coast,   ///< water: open sea, islands and a coast far off
  City,    ///< concrete: flat ground, a skyline all round
  Snow,    ///< snow: white slopes, high peaks
  Quarry,  ///< dirt: terraced pits and mesas
  Moon,    ///< rock: grey craters and hills
};

/// The level's ground: its widest plane piece, or null when it has none.
const TrackPiece* groundPlane(const LevelData& level);

/// The theme of a level's ground texture; a level with no ground plane, or
/// a texture no theme claims, is a meadow.
LevelTheme themeOf(const LevelData& level);

/// How the theme's air looks.
struct ThemeAir {
  float fogDensity;  ///< exponential-squared, per metre: the haze the horizon fades into
  float cloudCover;  ///< 0 clear .. 1 overcast
};
ThemeAir airOf(LevelTheme theme);

}  // namespace scenes
