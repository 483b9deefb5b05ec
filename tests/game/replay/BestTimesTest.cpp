// Best times: a faster completed run replaces the best only once its
// recording is on disk, the best outlives the process, and a stored time or
// a file that does not read is ignored, not trusted.

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "game/replay/BestTimes.h"
#include "game/replay/RecordingWriter.h"
#include "game/replay/ReplayFile.h"
#include "platform/engine/Engine.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/SqliteStore.h"

namespace fs = std::filesystem;
using replay::BestTimes;
using replay::RunRecording;

namespace {

class BestTimesOnDisk : public ::testing::Test {
protected:
  BestTimesOnDisk() { fs::create_directories(dir_); }
  ~BestTimesOnDisk() override {
    engine_.reset();
    fs::remove_all(dir_);
  }

  /// A new process, as far as the best times can tell: a new engine on the same save.
  BestTimes& start() {
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(),
                                               engine::SqliteStore::open(dir_ / "save.db"),
                                               std::make_unique<engine::RecordingDevice>());
    BestTimes& best = engine_->service<BestTimes>();
    best.folder = dir_ / "replays";
    return best;
  }

  static RunRecording run(float seconds, replay::RunOutcome outcome = replay::RunOutcome::Completed) {
    RunRecording r;
    r.mode = 1;
    r.level = 4;
    r.levelHash = 77;
    r.outcome = outcome;
    r.runSeconds = seconds;
    r.frameSeconds = {1.0 / 60};
    return r;
  }

  /// Waits for the recordings being written and runs what follows them.
  void writesDone() { engine_->service<replay::RecordingWriter>().finishAll(); }

  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-best-times-" + std::to_string(::getpid()));
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(BestTimesOnDisk, KeptAcrossARestartAndReplacedOnlyByAFasterCompletedRun) {
  BestTimes& first = start();
  EXPECT_FALSE(first.best(1, 4));
  EXPECT_TRUE(first.offer(run(50)));
  EXPECT_FALSE(first.offer(run(55))) << "slower";
  EXPECT_FALSE(first.offer(run(50))) << "as fast is not faster";
  EXPECT_FALSE(first.offer(run(20, replay::RunOutcome::Failed))) << "a failed run has no time";
  writesDone();
  ASSERT_EQ(first.best(1, 4), 50.0f);
  EXPECT_TRUE(first.offer(run(45.5f)));
  EXPECT_FALSE(first.offer(run(47))) << "slower than the best being written";
  EXPECT_EQ(first.best(1, 4), 50.0f) << "the faster run is the best only once its file is written";
  // The game closes with the write under way: it is finished, and its time kept.

  BestTimes& again = start();
  ASSERT_TRUE(again.best(1, 4));
  EXPECT_EQ(*again.best(1, 4), 45.5f);
  const auto ghost = again.bestRun(1, 4, 77);
  ASSERT_TRUE(ghost) << "the best run's recording was kept";
  EXPECT_EQ(ghost->runSeconds, 45.5f);
  EXPECT_FALSE(again.bestRun(1, 4, 78)) << "a run on another version of the level drives no ghost";
  EXPECT_FALSE(again.bestRun(1, 5, 77));
  EXPECT_FALSE(again.offer(run(46)));
}

TEST_F(BestTimesOnDisk, ABestThatCannotBeWrittenLeavesTheOldOne) {
  BestTimes& best = start();
  ASSERT_TRUE(best.offer(run(50)));
  writesDone();
  fs::remove_all(dir_ / "replays");
  std::ofstream(dir_ / "replays") << "a file where the folder should be";
  best.offer(run(40));
  writesDone();
  EXPECT_EQ(best.best(1, 4), 50.0f);
  ASSERT_TRUE(best.bestRun(1, 4, 77));
  EXPECT_EQ(best.bestRun(1, 4, 77)->runSeconds, 50.0f) << "the ghost is still the kept best's";
}

TEST_F(BestTimesOnDisk, WhatDoesNotReadIsIgnored) {
  BestTimes& best = start();
  for (float stored : {std::nanf(""), -3.0f, 0.0f, INFINITY, 1e9f}) {
    engine_->store().setFloat(BestTimes::key(1, 4), stored);
    EXPECT_FALSE(best.best(1, 4)) << stored;
  }
  engine_->store().setString(BestTimes::key(1, 4), "fast");
  EXPECT_FALSE(best.best(1, 4));
  EXPECT_TRUE(best.offer(run(60))) << "a time that is no time is beaten by any";
  writesDone();

  fs::resize_file(best.file(1, 4), fs::file_size(best.file(1, 4)) / 2);
  BestTimes& again = start();
  EXPECT_FALSE(again.bestRun(1, 4, 77)) << "a damaged recording drives no ghost";
  EXPECT_EQ(*again.best(1, 4), 60.0f);
}

TEST_F(BestTimesOnDisk, AFasterFileThanTheStoredTimeMendsIt) {
  // The process ended between writing the new best's file and its time.
  BestTimes& best = start();
  ASSERT_TRUE(best.offer(run(50)));
  writesDone();
  std::string error;
  ASSERT_TRUE(replay::ReplayFile::write(best.file(1, 4), run(42), error)) << error;
  BestTimes& again = start();
  ASSERT_TRUE(again.bestRun(1, 4, 77));
  EXPECT_EQ(*again.best(1, 4), 42.0f);
}

TEST(RunTime, ReadsAsMinutesSecondsAndHundredths) {
  EXPECT_EQ(replay::formatRunTime(0), "0:00.00");
  EXPECT_EQ(replay::formatRunTime(42.374f), "0:42.37");
  EXPECT_EQ(replay::formatRunTime(59.999f), "1:00.00");
  EXPECT_EQ(replay::formatRunTime(125.5f), "2:05.50");
  EXPECT_EQ(replay::formatRunTime(std::nanf("")), "-");
}

}  // namespace
