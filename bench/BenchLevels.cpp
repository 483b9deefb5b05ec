/*
 * Rewrites the level JSON files into a temporary folder, multiplying the pieces and volumes of one
 * level, and points the loader there through an environment variable. useScaledLevels drives this:
 * it clears the variable, has scaledLevelAssets read the default folder and write the copy, then
 * sets the variable to the new root. longestLevel stands apart and measures the levels in whatever
 * folder is the loader's default when it is called.
 */
#include "BenchLevels.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/RoadCentreline.h"

namespace bench {
namespace {

/// Metres between the copies; more than the biggest piece of level 1.
constexpr double kSpacing = 1000.0;

void shift(nlohmann::json& item, double dx, double dz) {
  auto& p = item.at("position");
  p[0] = p[0].get<double>() + dx;
  p[2] = p[2].get<double>() + dz;
}

// Appends copies - 1 shifted duplicates of each item, so 1 or less leaves the list as it was. The
// x shift is never 0, which keeps them off the original: copy 1 lands at x +2000, z +0, copy 9 at
// x +10000, copy 10 at x +1000, z +1000.
void repeat(nlohmann::json& list, int copies) {
  // Taken by value because list grows inside the loop: walking list itself would duplicate the
  // duplicates.
  const nlohmann::json original = list;
  for (int i = 1; i < copies; ++i) {
    // A square grid of copies, the real track at its corner.
    const double dx = kSpacing * (i % 10 + 1), dz = kSpacing * (i / 10);
    for (nlohmann::json item : original) {
      shift(item, dx, dz);
      list.push_back(std::move(item));
    }
  }
}

}  // namespace

std::filesystem::path scaledLevelAssets(int copies) {
  namespace fs = std::filesystem;
  const fs::path source = scenes::LevelLoader::defaultFolder();
  const fs::path root = fs::temp_directory_path() / ("stunt-bench-levels-" + std::to_string(copies));
  fs::create_directories(root / "levels");
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    nlohmann::json level = nlohmann::json::parse(in);
    if (level.at("mode") == 0 && level.at("number") == 1) {
      repeat(level.at("pieces"), copies);
      repeat(level.at("volumes"), copies);
      // Every piece must stand over a fall volume: the copies bring theirs.
      if (level.contains("fallVolumes")) repeat(level.at("fallVolumes"), copies);
    }
    std::ofstream out(root / "levels" / entry.path().filename());
    out << level.dump();
    if (!out) throw std::runtime_error("cannot write " + (root / "levels").string());
  }
  return root;
}

void useScaledLevels(int copies) {
  static int current = 0;
  if (current == copies) return;
  // Resolve the real folder before pointing the loader elsewhere.
  unsetenv("STUNT_DRIVE_ASSETS");
  const std::filesystem::path root = scaledLevelAssets(copies);
  setenv("STUNT_DRIVE_ASSETS", root.c_str(), 1);
  current = copies;
}

LevelId longestLevel() {
  const scenes::LevelSet set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  LevelId longest;
  // Below zero, so a level with no traced road can still be picked; on a tie the earlier level
  // stays.
  float most = -1;
  for (const scenes::LevelData& level : set.levels) {
    float metres = 0;
    for (const scenes::TrackRun& run : level.tracks) {
      const std::vector<scenes::SegmentPath> paths = scenes::RoadCentreline::trace(run);
      if (!paths.empty()) metres += paths.back().end.distance;
    }
    if (metres > most) most = metres, longest = {level.mode, level.number};
  }
  return longest;
}

}  // namespace bench
