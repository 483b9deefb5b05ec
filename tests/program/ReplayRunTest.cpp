// --record and --replay end to end: a run the bot drives replays to the same
// state hashes in a new process, for a level of each mode; a recording of a
// level file that has changed since, or a file that is no recording, is
// refused with one line and exit code 2.

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>
#include <unistd.h>

#include "scenes/levels/LevelLoader.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using testing_support::runProgram;

namespace {

// Plays the real program from outside and judges each run by its exit code, its printed output and
// the files it leaves. The fixture owns one scratch directory that serves as data directory and
// holds the recordings. Its tests first record a run, then start the program again on that
// recording, so the order of the runs matters: a level file may be altered only after the
// unaltered one has replayed. The best-run test stands apart from the fixture: it plants a broken
// file before the program starts and reads the log once it has ended.
class ReplayRun : public ::testing::Test {
protected:
  ReplayRun() { fs::create_directories(dir_); }
  ~ReplayRun() override { fs::remove_all(dir_); }

  // Gives the 16 hex digits after the label, or an empty string when the output has no such text.
  // Two outputs without a hash would compare equal, so a caller must rule out the empty string
  // first.
  static std::string finalHash(const std::string& output) {
    std::smatch m;
    return std::regex_search(output, m, std::regex("Final state hash: ([0-9a-f]{16})")) ? m[1].str() : "";
  }

  // The process id keeps test processes that run side by side out of each other's directory.
  fs::path dir_ = fs::temp_directory_path() / ("stunt-drive-replay-run-" + std::to_string(::getpid()));
};

TEST_F(ReplayRun, TheBotsRunReplaysToTheSameHashesInEachMode) {
  struct Case {
    std::vector<std::string> args;
  };
  // Mode 0 with a fall: the revive offer, its video and the ad's close are
  // given back too. And a run reached through the menu: its start state is
  // what the menu left (the ads started long before, the clocks well on).
  const std::string menuToLevel = std::string(STUNT_TESTS_DIR) + "/scripts/menu_to_level.txt";
  for (const Case& c : {Case{{"--mode", "0", "--level", "2", "--autopilot", "--autopilot-fall"}},
                        Case{{"--mode", "1", "--level", "3", "--autopilot"}},
                        Case{{"--script", menuToLevel, "--autopilot"}}}) {
    // The path and the data directory are the same for each case, so a later case runs on whatever
    // the earlier ones left there.
    const fs::path file = dir_ / "run.bin";
    std::vector<std::string> args = {"--headless", "--seconds", "200", "--record", file.string(), "--data-dir", dir_.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto recorded = runProgram(STUNT_DRIVE_BINARY, args);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    ASSERT_NE(recorded.output.find("completed"), std::string::npos) << "the bot finished the level: " << recorded.output;
    // This has to stop the test: with no hash here, the comparison after the replay could pass on
    // two empty strings.
    ASSERT_FALSE(finalHash(recorded.output).empty()) << recorded.output;
    EXPECT_LT(fs::file_size(file), 100u * 1024);

    // No mode, level, script or autopilot is passed, so the replay can only take them from the
    // recording.
    const auto replayed = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", file.string(), "--data-dir", dir_.string()});
    EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_EQ(finalHash(replayed.output), finalHash(recorded.output)) << replayed.output;
    EXPECT_NE(replayed.output.find("Replay matches the recording"), std::string::npos) << replayed.output;
    EXPECT_NE(replayed.output.find("State hash at step 500: "), std::string::npos) << "hashes along the way";
  }
}

TEST_F(ReplayRun, AChangedLevelFileOrABadFileIsRefused) {
  const fs::path assets = dir_ / "assets";
  fs::create_directories(assets);
  // A plain copy takes the files directly in the folder and does not descend into subfolders. Its
  // target's parent must already exist, and working on a copy keeps the edit below away from the
  // real levels.
  fs::copy(scenes::LevelLoader::defaultFolder(), assets / "levels");
  const std::string env = "STUNT_DRIVE_ASSETS=" + assets.string();
  const fs::path file = dir_ / "short.bin";
  const auto recorded = runProgram(
      STUNT_DRIVE_BINARY,
      {"--headless", "--mode", "0", "--level", "1", "--seconds", "3", "--record", file.string(), "--data-dir", dir_.string()},
      {env});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // This is the control run: it shows that the later refusal comes from the edit and not from the
  // copied folder or the recording.
  const auto same = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", file.string(), "--data-dir", dir_.string()}, {env});
  ASSERT_EQ(same.exitCode, 0) << "the unchanged level replays: " << same.output;

  // A newline at the end leaves the JSON's meaning as it was, so the refusal expected next depends
  // on the file's content as stored, not on the parsed level. The temporary stream closes at the
  // end of the statement, before the program starts.
  std::ofstream(assets / "levels" / "mode0_level1.json", std::ios::app) << "\n";
  const auto changed = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", file.string(), "--data-dir", dir_.string()}, {env});
  EXPECT_EQ(changed.exitCode, 2) << changed.output;
  EXPECT_NE(changed.output.find("level file of mode 0 level 1 (\"Canyon Sprint\") has changed since the recording"),
            std::string::npos)
      << changed.output;

  std::ofstream(dir_ / "junk.bin") << "not a recording at all";
  const auto junk = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", (dir_ / "junk.bin").string(), "--data-dir", dir_.string()});
  EXPECT_EQ(junk.exitCode, 2) << junk.output;
  // The whole output is compared, so an extra line before or after the message fails too.
  EXPECT_EQ(junk.output, "stunt-drive: --replay: " + (dir_ / "junk.bin").string() +
                             ": not a run recording (it does not start with SDRP)\n");
}

}  // namespace

namespace {

TEST(BestRunOnDisk, ADamagedBestRunIsLoggedAndTheLevelPlaysOn) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-damaged-best-" + std::to_string(::getpid()));
  fs::create_directories(dir / "replays");
  // The planted file opens with SDRP, the mark the junk file above lacks, so a check of those
  // letters alone would let it through.
  std::ofstream(dir / "replays" / "best_0_1.bin") << "SDRP\x01\x00 but nothing a recording holds";
  const auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", "0", "--level", "1", "--autopilot", "--seconds", "100",
                                                 "--data-dir", dir.string()});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find(", completed,"), std::string::npos) << r.output;
  std::ifstream in(dir / "stunt-drive.log");
  const std::string log{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(log.find("Best run not read, no ghost"), std::string::npos) << log;
  EXPECT_NE(log.find("New best time on mode 0 level 1"), std::string::npos) << "the finished run takes its place";
  // The planted file is far shorter than 1000 bytes, so a larger one shows that it was replaced.
  EXPECT_GT(fs::file_size(dir / "replays" / "best_0_1.bin"), 1000u);
  EXPECT_TRUE(fs::exists(dir / "replays" / "last-run.bin")) << "every run's recording is kept in the data directory";
  fs::remove_all(dir);
}

}  // namespace
