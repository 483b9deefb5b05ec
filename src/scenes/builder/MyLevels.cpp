/*
 * Keeps the player's levels by slot: the level itself in a file, the name given by renaming and
 * the mark of a passed bot run in the store. load() joins the two, and list() and remove() read
 * through it. The mark is a fingerprint of the file's bytes, so a changed file stops counting as
 * verified without any call to say so. rename() and remove() also update the BuilderSession when
 * it has the same slot open.
 */
#include "scenes/builder/MyLevels.h"

#include <cstdint>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/builder/PlayerLevelFolder.h"
#include "game/replay/BestTimes.h"
#include "game/state/LevelRecords.h"
#include "platform/engine/Engine.h"
#include "platform/engine/file/BoundedFile.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {

std::string MyLevels::verifiedKey(int slot) { return "MY_LEVEL_VERIFIED_" + std::to_string(slot); }

// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits. The cast keeps
// bytes from 0x80 up from being sign-extended into the high bits where char is signed. Stored
// marks are compared with this result, so any change to the calculation makes the levels verified
// before count as unverified.
std::string MyLevels::fingerprint(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return fmt::format("{:016x}", h);
}

std::string MyLevels::nameKey(int slot) { return "MY_LEVEL_NAME_" + std::to_string(slot); }

std::optional<std::string> MyLevels::tidyName(const std::string& typed) {
  std::string out;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < typed.size();) {
    const auto c = static_cast<unsigned char>(typed[i]);
    // A letter is a lead byte and the continuation bytes after it.
    std::size_t end = i + 1;
    while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) ++end;
    // Control characters are dropped together with any continuation bytes behind them, and so are
    // continuation bytes that have no lead byte.
    if (c >= 0x20 && c != 0x7F && (c & 0xC0) != 0x80) {
      // The limit counts letters, not bytes: "é" takes two bytes but counts once. Leading spaces
      // count too, as trimming comes later.
      if (letters == kMaxNameLength) break;
      out.append(typed, i, end - i);
      ++letters;
    }
    i = end;
  }
  // A name of spaces alone is none. "  Loop  " has its first letter at 2 and its last at 5, so 4
  // bytes are kept. Tidying a tidy name changes nothing, which load() relies on.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

bool MyLevels::rename(engine::Engine& engine, int slot, const std::string& typed) {
  const std::optional<std::string> name = tidyName(typed);
  if (!name) return false;
  // The new name goes to the store and not into the file, whose bytes, and with them the verified
  // mark, stay as they are.
  engine.store().setString(nameKey(slot), *name);
  BuilderSession& session = engine.service<BuilderSession>();
  if (session.slot == slot && session.draft) session.draft->name = *name;
  spdlog::info("My level {} renamed \"{}\"", slot, *name);
  return true;
}

void MyLevels::remove(engine::Engine& engine, int slot) {
  const int number = builder::PlayerLevelFolder::numberOf(slot);
  // Loaded before anything is deleted, because the level's mode is known only from its file.
  const std::optional<MyLevel> mine = load(engine, slot);
  engine::Store& store = engine.store();
  // The records go first: a crash before the file goes leaves a level with
  // no records, never records waiting for the next level in the slot.
  for (const int mode : {0, 1}) {
    // A level that does not load has no known mode, so the records of both modes go.
    if (mine && mine->level.mode != mode) continue;
    for (const std::string& key :
         {LevelRecords::medalKey(mode, number), LevelRecords::scoreKey(mode, number), LevelRecords::timeKey(mode, number)}) {
      store.deleteKey(key);
    }
    engine.service<replay::BestTimes>().forget(mode, number);
  }
  // The mark and the name belong to the slot's key, so the next level saved there would otherwise
  // find them.
  store.deleteKey(verifiedKey(slot));
  store.deleteKey(nameKey(slot));
  engine.service<builder::PlayerLevelFolder>().remove(slot);
  BuilderSession& session = engine.service<BuilderSession>();
  // An open draft of this level is kept, but no longer belongs to a slot and is marked as changed.
  if (session.slot == slot) {
    session.slot.reset();
    session.dirty = true;
  }
  spdlog::info("My level {} deleted", slot);
}

std::optional<MyLevel> MyLevels::load(engine::Engine& engine, int slot) {
  const auto& folder = engine.service<builder::PlayerLevelFolder>();
  if (folder.folder.empty()) return std::nullopt;
  const std::filesystem::path file = folder.file(slot);
  // The file is read once, and the same bytes are parsed and fingerprinted, so `verified` speaks
  // of exactly the level returned.
  const engine::BoundedFile read = engine::BoundedFile::read(file, LevelLoader::kMaxFileBytes);
  if (!read.bytes) {
    spdlog::warn("My level {}: {}", file.string(), read.error);
    return std::nullopt;
  }
  LevelLoadResult loaded = LevelLoader::parse(*read.bytes, file.string());
  if (!loaded.level) {
    spdlog::warn("My level left out: {}", loaded.error);
    return std::nullopt;
  }
  // Records are kept by mode and number, so a file copied in from another slot would share that
  // slot's records.
  if (loaded.level->number != builder::PlayerLevelFolder::numberOf(slot)) {
    spdlog::warn("My level left out: {} is number {}, its slot's is {}", file.string(), loaded.level->number,
                 builder::PlayerLevelFolder::numberOf(slot));
    return std::nullopt;
  }
  MyLevel out;
  out.slot = slot;
  out.level = std::move(*loaded.level);
  if (engine.store().hasKey(nameKey(slot))) {
    // The store is outside input: a name that is not one is left unused.
    const std::string stored = engine.store().getString(nameKey(slot), "");
    // Only a name that tidyName() leaves unchanged is taken; one with a space at its end, for
    // example, is passed over for the file's own.
    if (const auto name = tidyName(stored); name && *name == stored) {
      out.level.name = *name;
    } else {
      spdlog::warn("My level {}: the stored name \"{}\" is not a name; the file's \"{}\" is used", slot, stored, out.level.name);
    }
  }
  out.verified = engine.store().getString(verifiedKey(slot), "") == fingerprint(*read.bytes);
  return out;
}

// Every slot's file is read and parsed on each call, whatever its mode, since the mode is inside
// the file. Slots that do not load are left out.
std::vector<MyLevel> MyLevels::list(engine::Engine& engine, int mode) {
  std::vector<MyLevel> out;
  for (const int slot : engine.service<builder::PlayerLevelFolder>().slots()) {
    std::optional<MyLevel> level = load(engine, slot);
    if (level && level->level.mode == mode) out.push_back(std::move(*level));
  }
  return out;
}

void MyLevels::markVerified(engine::Engine& engine, int slot, bool verified) {
  if (!verified) {
    engine.store().deleteKey(verifiedKey(slot));
    return;
  }
  const auto& folder = engine.service<builder::PlayerLevelFolder>();
  // The fingerprint is taken from the file on disk, so the level that passed must be the one saved
  // there when this is called. If the file cannot be read, the stored mark is left as it was.
  const engine::BoundedFile read = engine::BoundedFile::read(folder.file(slot), LevelLoader::kMaxFileBytes);
  if (read.bytes) engine.store().setString(verifiedKey(slot), fingerprint(*read.bytes));
}

}  // namespace scenes
