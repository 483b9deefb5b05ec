#pragma once
// The game's own level files, read and checked once per process. The command
// line, the menu and every load of the gameplay scene share that one reading:
// the files do not change under a running game (a level author's draft is
// the LevelFileWatcher's, read apart from these).

#include "scenes/levels/LevelLoader.h"

namespace scenes {

class ShippedLevels {
public:
  /// LevelLoader::loadFolder(LevelLoader::defaultFolder()), read on the first
  /// call for that folder and kept for the rest of the process. Rejected
  /// files are logged once, at that reading.
  static const LevelSet& get();
};

}  // namespace scenes
