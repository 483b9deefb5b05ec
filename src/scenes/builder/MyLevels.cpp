#include "scenes/builder/MyLevels.h"

#include <cstdint>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/builder/PlayerLevelFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/file/BoundedFile.h"
#include "scenes/levels/LevelLoader.h"

namespace scenes {

std::string MyLevels::verifiedKey(int slot) { return "MY_LEVEL_VERIFIED_" + std::to_string(slot); }

std::string MyLevels::fingerprint(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return fmt::format("{:016x}", h);
}

std::optional<MyLevel> MyLevels::load(engine::Engine& engine, int slot) {
  const auto& folder = engine.service<builder::PlayerLevelFolder>();
  if (folder.folder.empty()) return std::nullopt;
  const std::filesystem::path file = folder.file(slot);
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
  if (loaded.level->number != builder::PlayerLevelFolder::numberOf(slot)) {
    spdlog::warn("My level left out: {} is number {}, its slot's is {}", file.string(), loaded.level->number,
                 builder::PlayerLevelFolder::numberOf(slot));
    return std::nullopt;
  }
  MyLevel out;
  out.slot = slot;
  out.level = std::move(*loaded.level);
  out.verified = engine.store().getString(verifiedKey(slot), "") == fingerprint(*read.bytes);
  return out;
}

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
  const engine::BoundedFile read = engine::BoundedFile::read(folder.file(slot), LevelLoader::kMaxFileBytes);
  if (read.bytes) engine.store().setString(verifiedKey(slot), fingerprint(*read.bytes));
}

}  // namespace scenes
