#pragma once
// The player's own levels as the menu and the gameplay scene see them: the
// files of the player's level folder, each read by the level loader like any
// level. A file that does not load, or whose number is not its slot's, is
// left out with a log line. A level is verified while the store keeps the
// fingerprint of the very file the bot finished: any change to the file
// (an edit, an import over it) ends that. A name the player gives a level
// in My levels is the store's, over the file's own.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scenes/levels/LevelData.h"

namespace engine {
class Engine;
class Store;
}  // namespace engine

namespace scenes {

struct MyLevel {
  int slot = 0;
  LevelData level;
  bool verified = false;
};

class MyLevels {
public:
  /// The levels of `mode`, by slot.
  static std::vector<MyLevel> list(engine::Engine& engine, int mode);
  /// The level in `slot`; none when there is none or it does not load.
  static std::optional<MyLevel> load(engine::Engine& engine, int slot);
  /// Marks the slot's file as it is now verified (or not).
  static void markVerified(engine::Engine& engine, int slot, bool verified);
  /// Gives the slot's level the name `typed` (tidied as tidyName does).
  /// The name is kept in the store, so the file, its verification and its
  /// ghost stay as they are; false when nothing of the name is left.
  static bool rename(engine::Engine& engine, int slot, const std::string& typed);
  /// Deletes the slot's level: its best time, medal, score, ghost and
  /// verification first, then its file, so a new level in the slot starts
  /// clean. The builder's table keeps the level, as not saved.
  static void remove(engine::Engine& engine, int slot);

  /// Letters of a name at most.
  static constexpr std::size_t kMaxNameLength = 24;
  /// A name as typed, tidied: control characters dropped, spaces at the
  /// ends trimmed, at most kMaxNameLength letters; none when nothing is left.
  static std::optional<std::string> tidyName(const std::string& typed);
  /// "MY_LEVEL_NAME_<slot>": the name the player gave the level.
  static std::string nameKey(int slot);
  /// "MY_LEVEL_VERIFIED_<slot>": the fingerprint of the verified file.
  static std::string verifiedKey(int slot);
  /// A fingerprint of a file's text (FNV-1a, hex).
  static std::string fingerprint(const std::string& text);
};

}  // namespace scenes
