#pragma once
// Where the player's own levels live: ordinary level files in a folder of
// the data directory, one per slot, named by the game ("level_<slot>.json"),
// never from anything the player typed. Slot s holds level number
// kFirstNumber + s of its mode, so its best time, medal and ghost are kept
// apart from the shipped levels' (numbered from 1). A file is written whole
// to a temporary name and then renamed over the old one, so a crash leaves
// the old level or the new, never half of one.
// One per engine: engine.service<builder::PlayerLevelFolder>().

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace builder {

class PlayerLevelFolder final : public engine::EngineService {
public:
  /// Level numbers kFirstNumber .. kFirstNumber + kSlots - 1 are the player's.
  static constexpr int kFirstNumber = 500;
  static constexpr int kSlots = 499;
  /// The number a test drive plays under: never a saved level's.
  static constexpr int kTestDriveNumber = 999;

  explicit PlayerLevelFolder(engine::Engine&) {}

  /// The folder; empty keeps nothing (a run whose data cannot be written).
  std::filesystem::path folder;

  static int numberOf(int slot) { return kFirstNumber + slot; }
  /// The slot of a level number, none for a shipped level's number.
  static std::optional<int> slotOf(int number);
  static bool isPlayerNumber(int number) { return number >= kFirstNumber && number <= kTestDriveNumber; }

  std::filesystem::path file(int slot) const;
  /// The slots that hold a file, in order.
  std::vector<int> slots() const;
  /// The first slot with no file; none when all are taken.
  std::optional<int> freeSlot() const;
  /// Writes `text` as the slot's file, whole or not at all; false and
  /// `error` says why when it could not.
  bool write(int slot, const std::string& text, std::string& error) const;
  bool remove(int slot) const;
};

}  // namespace builder
