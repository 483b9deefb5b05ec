// Every level file can be finished: the driving bot plays each one headless,
// exactly as a level author would check it, and must complete it.

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "scenes/levels/LevelLoader.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

struct LevelFile {
  std::string path;
  int mode;
  int number;
};

void PrintTo(const LevelFile& l, std::ostream* os) { *os << l.path; }

std::vector<LevelFile> levelFiles() {
  std::vector<LevelFile> out;
  const auto set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  for (const auto& level : set.levels) out.push_back({fs::path(level.path).filename().string(), level.mode, level.number});
  // A file that does not load is a level that cannot be finished.
  for (const auto& error : set.errors) out.push_back({error, -1, -1});
  return out;
}

class EveryLevel : public ::testing::TestWithParam<LevelFile> {};

TEST_P(EveryLevel, TheBotCompletesIt) {
  const LevelFile& level = GetParam();
  ASSERT_GE(level.mode, 0) << "level file not loaded: " << level.path;
  const std::string mode = std::to_string(level.mode), number = std::to_string(level.number);
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-bot-" + mode + "-" + number + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", mode, "--level", number, "--autopilot",
                                                            "--seconds", "180", "--data-dir", dir.string()});
  fs::remove_all(dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m,
                                std::regex("Autopilot result: level ([0-9]+), mode ([0-9]+), ([a-z]+), time left (-?[0-9.]+) s, "
                                           "stars ([0-9]), coins ([0-9,-]+)")))
      << r.output;
  EXPECT_EQ(m[1], number);
  EXPECT_EQ(m[2], mode);
  EXPECT_EQ(m[3], "completed") << m[0];
  EXPECT_GT(std::stof(m[4]), 0.0f) << "finished inside the clock";
  EXPECT_EQ(m[5], "3") << "no revive needed";
}

INSTANTIATE_TEST_SUITE_P(AssetsLevels, EveryLevel, ::testing::ValuesIn(levelFiles()), [](const auto& info) {
  std::string name = info.param.mode < 0 ? "Unloadable" + std::to_string(info.index)
                                         : "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.number);
  return name;
});

}  // namespace
