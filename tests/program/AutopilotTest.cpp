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

struct BotRun {
  std::string result, timeLeft, stars, coins;
};

/// Runs the level with the bot as a level author would, plus `extra` flags.
BotRun runBot(const LevelFile& level, const std::vector<std::string>& extra = {}) {
  const std::string mode = std::to_string(level.mode), number = std::to_string(level.number);
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-bot-" + mode + "-" + number + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<std::string> args = {"--headless", "--mode", mode, "--level", number, "--autopilot", "--seconds", "180",
                                   "--data-dir", dir.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, args);
  fs::remove_all(dir);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  const std::regex line("Autopilot result: level " + number + ", mode " + mode +
                        ", ([a-z]+), time left (-?[0-9.]+) s, stars ([0-9]), coins ([0-9,-]+)");
  if (!std::regex_search(r.output, m, line)) {
    ADD_FAILURE() << "no result line for mode " << mode << " level " << number << ":\n" << r.output;
    return {};
  }
  return {m[1], m[2], m[3], m[4]};
}

class EveryLevel : public ::testing::TestWithParam<LevelFile> {};

TEST_P(EveryLevel, TheBotCompletesIt) {
  ASSERT_GE(GetParam().mode, 0) << "level file not loaded: " << GetParam().path;
  const BotRun run = runBot(GetParam());
  EXPECT_EQ(run.result, "completed");
  EXPECT_GT(std::stof(run.timeLeft.empty() ? "0" : run.timeLeft), 0.0f) << "finished inside the clock";
  EXPECT_EQ(run.stars, "3") << "no revive needed";
  EXPECT_EQ(run.coins, "2000") << "the reward counted into an empty wallet";
}

TEST_P(EveryLevel, AfterAFallTheReviveVideoLetsItFinishWithTwoStars) {
  ASSERT_GE(GetParam().mode, 0) << "level file not loaded: " << GetParam().path;
  const BotRun run = runBot(GetParam(), {"--autopilot-fall"});
  EXPECT_EQ(run.result, "completed");
  EXPECT_EQ(run.stars, "2");
}

TEST(Autopilot, DecliningTheReviveAfterAFallFailsTheLevel) {
  const BotRun run = runBot({"mode0_level1.json", 0, 1}, {"--autopilot-fall", "--autopilot-decline"});
  EXPECT_EQ(run.result, "failed");
  EXPECT_EQ(run.stars, "0");
}

INSTANTIATE_TEST_SUITE_P(AssetsLevels, EveryLevel, ::testing::ValuesIn(levelFiles()), [](const auto& info) {
  std::string name = info.param.mode < 0 ? "Unloadable" + std::to_string(info.index)
                                         : "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.number);
  return name;
});

}  // namespace
