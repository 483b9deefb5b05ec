// A real level run to its results: the results show the run's time, the
// medal it earned and its stunt score, and the save keeps the best of them
// across runs (a slower run after a faster one lowers nothing).

#include <filesystem>
#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/state/LevelRecords.h"
#include "platform/engine/store/SqliteStore.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

struct Results {
  std::string medal;   ///< "GOLD MEDAL"
  float seconds = -1;  ///< the results' time
  float best = -1;     ///< the level's best before the run, when the results show one
  std::string score;   ///< "1,250"
  std::string output;
};

Results drive(const fs::path& dir, const std::string& vehicle, bool declineVideos) {
  std::vector<std::string> args = {"--headless", "--mode", "1", "--level", "1", "--vehicle", vehicle, "--autopilot",
                                   "--seconds", "180", "--data-dir", dir.string()};
  if (declineVideos) args.push_back("--autopilot-decline");
  const auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, args);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  Results out;
  out.output = r.output;
  std::smatch m;
  const std::regex line(R"(Autopilot result: level 1, mode 1, completed, .*; ([A-Z ]+MEDAL); Time (\d+):(\d\d\.\d\d)(?:   Best (\d+):(\d\d\.\d\d))?; Score ([0-9,]+)(.*))");
  if (!std::regex_search(r.output, m, line)) {
    ADD_FAILURE() << "no completed result line with the medal and the time:\n" << r.output;
    return out;
  }
  out.medal = m[1];
  out.seconds = std::stof(m[2]) * 60 + std::stof(m[3]);
  if (m[4].matched) out.best = std::stof(m[4]) * 60 + std::stof(m[5]);
  out.score = m[6];
  EXPECT_EQ(std::string(m[7]).find("Time"), std::string::npos) << "the results show the run's time once:\n" << m[0];
  return out;
}

TEST(MedalRun, TheResultsShowTheRunAndTheSaveKeepsTheBest) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-medal-run-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // The hover racer with three nitrous charges is the fastest the level is driven.
  const Results fast = drive(dir, "6", false);
  ASSERT_GT(fast.seconds, 0) << fast.output;
  EXPECT_EQ(fast.best, -1) << "the level's first finish has no best before it";
  EXPECT_EQ(fast.medal, "GOLD MEDAL") << fast.output;
  EXPECT_FALSE(fast.score.empty());
  {
    auto store = engine::SqliteStore::open(dir / "stunt-drive.db");
    ASSERT_TRUE(store);
    EXPECT_EQ(LevelRecords::bestMedal(*store, 1, 1), Medal::Gold);
    ASSERT_TRUE(LevelRecords::bestTime(*store, 1, 1));
    EXPECT_NEAR(*LevelRecords::bestTime(*store, 1, 1), fast.seconds, 0.01f);
  }

  // The starting car without nitrous is slower: its run shows its own time
  // and medal, and the records stay the fast run's.
  const Results slow = drive(dir, "0", true);
  ASSERT_GT(slow.seconds, fast.seconds) << slow.output;
  EXPECT_NEAR(slow.best, fast.seconds, 0.01f) << "beside the level's best";
  EXPECT_NE(slow.medal, "GOLD MEDAL") << slow.output;
  auto store = engine::SqliteStore::open(dir / "stunt-drive.db");
  ASSERT_TRUE(store);
  EXPECT_EQ(LevelRecords::bestMedal(*store, 1, 1), Medal::Gold);
  EXPECT_NEAR(*LevelRecords::bestTime(*store, 1, 1), fast.seconds, 0.01f);
  EXPECT_GE(LevelRecords::bestScore(*store, 1, 1), 0);
  store.reset();
  fs::remove_all(dir);
}

}  // namespace
