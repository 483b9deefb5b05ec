// Every level file can be finished: the driving bot plays each one headless,
// exactly as a level author would check it, and must complete it; the end of
// a run is read back from the save file.

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/engine/store/SqliteStore.h"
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

/// A data directory of the test's own, removed afterwards.
class DataDir {
public:
  explicit DataDir(const std::string& name)
      : path_(fs::temp_directory_path() / ("stunt-drive-" + name + "-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~DataDir() { fs::remove_all(path_); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const fs::path& path() const { return path_; }
  /// The save file, opened after (or before) a run.
  std::unique_ptr<engine::SqliteStore> store() const { return engine::SqliteStore::open(path_ / "stunt-drive.db"); }

private:
  fs::path path_;
};

struct BotRun {
  std::string result, timeLeft, stars, attempts, coins;
  std::string output;  ///< everything the program printed, the analytics listing included
};

std::string statusKey(const LevelFile& level) {
  return "LEVEL_STATUS_" + std::to_string(level.mode) + "_" + std::to_string(level.number);
}

/// Runs the level with the bot as a level author would, plus `extra` flags.
BotRun runBot(const LevelFile& level, const DataDir& dir, const std::vector<std::string>& extra = {}) {
  const std::string mode = std::to_string(level.mode), number = std::to_string(level.number);
  std::vector<std::string> args = {"--headless", "--mode", mode, "--level", number, "--autopilot", "--seconds", "180",
                                   "--data-dir", dir.path().string(), "--print-analytics"};
  args.insert(args.end(), extra.begin(), extra.end());
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  const std::regex line("Autopilot result: level " + number + ", mode " + mode +
                        ", ([a-z]+), time left (-?[0-9.]+) s, stars ([0-9])(?: \\(([^)]*)\\))?, coins ([0-9,-]+)");
  if (!std::regex_search(r.output, m, line)) {
    ADD_FAILURE() << "no result line for mode " << mode << " level " << number << ":\n" << r.output;
    BotRun none;
    none.output = r.output;
    return none;
  }
  return {m[1], m[2], m[3], m[4], m[5], r.output};
}

std::string modeSuffix(int mode) { return mode == 1 ? "_MegaRamp" : "_Racing"; }

class EveryLevel : public ::testing::TestWithParam<LevelFile> {};

// The level is done in the save file too: its status key, the reward on top
// of the balance the player had, and the completion event.
TEST_P(EveryLevel, TheBotCompletesIt) {
  const LevelFile& level = GetParam();
  ASSERT_GE(level.mode, 0) << "level file not loaded: " << level.path;
  DataDir dir("bot-" + level.path);
  dir.store()->setInt("totalCoins_Earned", 350);
  const BotRun run = runBot(level, dir);
  EXPECT_EQ(run.result, "completed");
  EXPECT_GT(std::stof(run.timeLeft.empty() ? "0" : run.timeLeft), 0.0f) << "finished inside the clock";
  EXPECT_EQ(run.stars, "3") << "no revive needed";
  EXPECT_EQ(run.attempts, "1st Attempt!!");
  EXPECT_EQ(run.coins, "2350") << "the reward counted up from the stored balance";
  const auto store = dir.store();
  EXPECT_EQ(store->getInt(statusKey(level)), 1);
  EXPECT_EQ(store->getInt("totalCoins_Earned"), 2350);
  EXPECT_NE(run.output.find("User_Completed_" + std::to_string(level.number) + modeSuffix(level.mode)), std::string::npos)
      << run.output;
}

TEST_P(EveryLevel, AfterAFallTheReviveVideoLetsItFinishWithTwoStars) {
  const LevelFile& level = GetParam();
  ASSERT_GE(level.mode, 0) << "level file not loaded: " << level.path;
  DataDir dir("bot-fall-" + level.path);
  const BotRun run = runBot(level, dir, {"--autopilot-fall"});
  EXPECT_EQ(run.result, "completed");
  EXPECT_EQ(run.stars, "2");
  EXPECT_EQ(run.attempts, "2nd Attempts!!");
  EXPECT_NE(run.output.find("WatchVideo_Revive_Clicked"), std::string::npos) << run.output;
  EXPECT_EQ(dir.store()->getInt(statusKey(level)), 1);
}

TEST(Autopilot, DecliningTheReviveAfterAFallFailsTheLevel) {
  const LevelFile level{"mode0_level1.json", 0, 1};
  DataDir dir("bot-decline");
  const BotRun run = runBot(level, dir, {"--autopilot-fall", "--autopilot-decline"});
  EXPECT_EQ(run.result, "failed");
  EXPECT_EQ(run.stars, "0");
  EXPECT_NE(run.output.find("User_Failed_1_Racing"), std::string::npos) << run.output;
  EXPECT_FALSE(dir.store()->hasKey(statusKey(level)));
}

// Nobody drives: the clock runs out, the extra-time offer is declined, and
// the level fails without being marked done.
TEST(LevelClock, RunningOutAndSkippingTheExtraTimeFails) {
  const auto set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  for (const scenes::LevelData& level : set.levels) {
    if (level.number != 1) continue;
    SCOPED_TRACE(level.path);
    DataDir dir("clock-out-" + std::to_string(level.mode));
    // The clock starts after the opening is skipped and the countdown is over.
    const double out = 7.0 + level.totalTime;
    const fs::path script = dir.path() / "idle.txt";
    std::ofstream(script) << "at 0.5 click SkipButton\n"
                          << "at 1.5 click WatchVideoDialogue_NosSkip\n"
                          << "at " << out + 1.0 << " click WatchVideoDialogue_TimeSkip\n"
                          << "at " << out + 4.0 << " quit\n";
    auto r = testing_support::runProgram(
        STUNT_DRIVE_BINARY, {"--headless", "--mode", std::to_string(level.mode), "--level", "1", "--script", script.string(),
                             "--seconds", std::to_string(out + 10), "--data-dir", dir.path().string(), "--print-analytics"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("WatchVideoDialogue_TimeSkip: no active object"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("User_Failed_1" + modeSuffix(level.mode)), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("User_Completed_"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.store()->hasKey("LEVEL_STATUS_" + std::to_string(level.mode) + "_1"));
  }
}

INSTANTIATE_TEST_SUITE_P(AssetsLevels, EveryLevel, ::testing::ValuesIn(levelFiles()), [](const auto& info) {
  std::string name = info.param.mode < 0 ? "Unloadable" + std::to_string(info.index)
                                         : "Mode" + std::to_string(info.param.mode) + "Level" + std::to_string(info.param.number);
  return name;
});

}  // namespace
