#pragma once
// Reads and validates level files. A file is accepted whole or not at all: a
// bad one is reported with its path and the exact field, and yields no level.

#include <cstdint>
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
  /// A level file bigger than this is refused unread. The shipped levels are
  /// a few kilobytes; 8 MiB holds over a hundred thousand pieces.
  static constexpr std::uintmax_t kMaxFileBytes = 8 * 1024 * 1024;

  /// The tags a trigger volume may carry, exactly as the game compares them.
  static const std::vector<std::string>& triggerTags();
  /// The kinds of challenge a level may declare in "challenges".
  static const std::vector<std::string>& challengeKinds();

  static LevelLoadResult parse(std::string_view text, const std::string& path);
  /// Reads a regular file of at most kMaxFileBytes, without waiting on
  /// anything else (a pipe, a device), then parses it.
  static LevelLoadResult loadFile(const std::filesystem::path& file);
  /// Every *.json in `folder`; a duplicate (mode, number) rejects the later file.
  static LevelSet loadFolder(const std::filesystem::path& folder);

  /// assets/levels of the installed game: $STUNT_DRIVE_ASSETS, else the
  /// source tree's assets, else ./assets.
  static std::filesystem::path defaultFolder();
};

}  // namespace scenes
