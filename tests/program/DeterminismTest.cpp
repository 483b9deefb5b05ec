// Determinism: for every level file the bot's run, recorded, replays in a new
// process to the same state hashes; and the committed recordings in
// tests/replays replay to the final hashes written beside them.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "scenes/levels/LevelLoader.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;
using testing_support::runProgram;

namespace {

// Returns the 16 hex digits behind the first matching label in the output, or an empty string when
// there is none. Two outputs without a hash would compare equal, so a caller comparing two runs
// must first rule out the empty result.
std::string finalHash(const std::string& output) {
  std::smatch m;
  return std::regex_search(output, m, std::regex("Final state hash: ([0-9a-f]{16})")) ? m[1].str() : "";
}

struct Level {
  int mode;
  int number;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Level;
// without it a failing case would print the struct's raw bytes.
void PrintTo(const Level& l, std::ostream* os) { *os << "mode " << l.mode << " level " << l.number; }

// Runs while GoogleTest registers its tests, before any of them starts. Only the levels that
// loaded are taken; the loader's error list is checked in LevelCheckTest.
std::vector<Level> everyLevel() {
  std::vector<Level> out;
  for (const auto& level : scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder()).levels) {
    out.push_back({level.mode, level.number});
  }
  return out;
}

class LevelDeterminism : public ::testing::TestWithParam<Level> {
protected:
  LevelDeterminism() { fs::create_directories(dir_); }
  ~LevelDeterminism() override { fs::remove_all(dir_); }
  // Process id, mode and number together keep cases apart even when they run in parallel: process
  // 4711 on mode 1 level 3 gets stunt-drive-determinism-4711-1-3.
  fs::path dir_ = fs::temp_directory_path() /
                  ("stunt-drive-determinism-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam().mode) + "-" +
                   std::to_string(GetParam().number));
};

TEST_P(LevelDeterminism, TheBotsRunReplaysToTheSameHashes) {
  const fs::path file = dir_ / "run.bin";
  const auto recorded = runProgram(STUNT_DRIVE_BINARY,
                                   {"--headless", "--mode", std::to_string(GetParam().mode), "--level",
                                    std::to_string(GetParam().number), "--autopilot", "--seconds", "200", "--record",
                                    file.string(), "--data-dir", dir_.string(), "--log-level", "warn"});
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // A run cut off by the 200 seconds could replay just as faithfully, so completion is demanded to
  // have the whole level covered.
  ASSERT_NE(recorded.output.find(", completed,"), std::string::npos) << "the bot finished the level: " << recorded.output;
  const std::string hash = finalHash(recorded.output);
  ASSERT_FALSE(hash.empty()) << recorded.output;
  // The replay is given no mode, level or autopilot, only the recording.
  const auto replayed =
      runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", file.string(), "--data-dir", dir_.string(), "--log-level", "warn"});
  EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(finalHash(replayed.output), hash) << replayed.output;
}

INSTANTIATE_TEST_SUITE_P(Files, LevelDeterminism, ::testing::ValuesIn(everyLevel()),
                         [](const auto& info) { return "mode" + std::to_string(info.param.mode) + "_level" + std::to_string(info.param.number); });

TEST(CommittedReplays, ReplayToTheirExpectedHashes) {
  const fs::path folder = fs::path(STUNT_TESTS_DIR) / "replays";
  std::ifstream list(folder / "expected.txt");
  ASSERT_TRUE(list) << "tests/replays/expected.txt";
  const fs::path data = fs::temp_directory_path() / ("stunt-drive-committed-" + std::to_string(::getpid()));
  std::string name, expected;
  int count = 0;
  // Reads whitespace-separated pairs of recording name and hash; a last name without a hash ends
  // the loop uncounted.
  while (list >> name >> expected) {
    ++count;
    const auto r = runProgram(STUNT_DRIVE_BINARY, {"--headless", "--replay", (folder / name).string(), "--data-dir", data.string()});
    EXPECT_EQ(r.exitCode, 0) << name << " (re-record with scripts/record-replays if the change is meant): " << r.output;
    EXPECT_EQ(finalHash(r.output), expected) << name << ": " << r.output;
  }
  fs::remove_all(data);
  // Without this an empty list would pass, as the loop would check nothing.
  EXPECT_GE(count, 4) << "a recording of each mode, with a revive and with the videos declined";
}

}  // namespace
