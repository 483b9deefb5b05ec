#pragma once
// Reads and validates level files. A file is accepted whole or not at all: a
// bad one is reported with its path and the exact field, and yields no level.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/levels/LevelData.h"

namespace scenes {

struct LevelLoadResult {
  std::optional<LevelData> level;
  std::string error;  ///< "<path>: <field>: <problem>" when level is empty
};

struct LevelSet {
  std::vector<LevelData> levels;    ///< every valid file, sorted by mode then number
  std::vector<std::string> errors;  ///< one line per rejected file
};

class LevelLoader {
public:
  /// The tags a trigger volume may carry, exactly as the game compares them.
  static const std::vector<std::string>& triggerTags();
  /// The kinds of challenge a level may declare in "challenges".
  static const std::vector<std::string>& challengeKinds();

  static LevelLoadResult parse(std::string_view text, const std::string& path);
  static LevelLoadResult loadFile(const std::filesystem::path& file);
  /// Every *.json in `folder`; a duplicate (mode, number) rejects the later file.
  static LevelSet loadFolder(const std::filesystem::path& folder);

  /// assets/levels of the installed game: $STUNT_DRIVE_ASSETS, else the
  /// source tree's assets, else ./assets.
  static std::filesystem::path defaultFolder();
};

}  // namespace scenes
