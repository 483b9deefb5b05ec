#include "scenes/levels/ShippedLevels.h"

#include <map>
#include <mutex>

#include <spdlog/spdlog.h>

namespace scenes {

const LevelSet& ShippedLevels::get() {
  // By folder: a benchmark points the game at other copies of the levels in
  // one process.
  static std::mutex guard;
  static std::map<std::filesystem::path, LevelSet> read;
  const std::filesystem::path folder = LevelLoader::defaultFolder();
  const std::lock_guard<std::mutex> lock(guard);
  auto found = read.find(folder);
  if (found == read.end()) {
    found = read.emplace(folder, LevelLoader::loadFolder(folder)).first;
    for (const std::string& error : found->second.errors) spdlog::error("Level not loaded: {}", error);
  }
  return found->second;
}

}  // namespace scenes
