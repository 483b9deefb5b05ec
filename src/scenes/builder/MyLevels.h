#pragma once
// The player's own levels as the menu and the gameplay scene see them: the
// files of the player's level folder, each read by the level loader like any
// level. A file that does not load, or whose number is not its slot's, is
// left out with a log line. A level is verified while the store keeps the
// fingerprint of the very file the bot finished: any change to the file
// (an edit, an import over it) ends that.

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
  /// "MY_LEVEL_VERIFIED_<slot>": the fingerprint of the verified file.
  static std::string verifiedKey(int slot);
  /// A fingerprint of a file's text (FNV-1a, hex).
  static std::string fingerprint(const std::string& text);
};

}  // namespace scenes
