#pragma once
// Level folders for the benchmarks: a copy of the game's levels in which
// Racing level 1 holds `copies` times its track pieces and trigger volumes,
// the extra copies laid out on a grid beside the real track so that they
// exist (colliders, meshes, volumes) without being driven over.

#include <filesystem>

namespace bench {

/// Writes the folder once per `copies` and returns the assets root to put in
/// STUNT_DRIVE_ASSETS (it holds levels/).
std::filesystem::path scaledLevelAssets(int copies);

/// Points the level loader at scaledLevelAssets(copies).
void useScaledLevels(int copies);

/// A shipped level by mode and number.
struct LevelId {
  int mode = 0;
  int number = 1;
};

/// The shipped level with the longest road (its tracks' centre lines end to end).
LevelId longestLevel();

}  // namespace bench
