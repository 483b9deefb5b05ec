// --check-levels end to end: every shipped level of both modes can be
// finished by the bot with three stars within its clock, through every
// checkpoint and ending on the road, and mode 1's first level with each of
// the seven vehicles; some vehicle reaches each level's gold time, and each
// declares three challenges or more. A level that cannot fails here.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "scenes/levels/LevelLoader.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

TEST(LevelCheck, EveryShippedLevelIsFinishedWithThreeStarsInItsClockAndItsGoldReached) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-level-check-" + std::to_string(::getpid()));
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()});
  fs::remove_all(dir);

  const scenes::LevelSet levels = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  ASSERT_TRUE(levels.errors.empty()) << levels.errors.front();
  // Seven runs per level, one per vehicle, then one verdict per level.
  const std::regex runLine(R"(^mode (\d)  level +(\d+)  .*(ok|FAILS.*)$)");
  const std::regex verdictLine(R"(^level  mode (\d)  level +(\d+)  .*$)");
  std::istringstream in(r.output);
  std::vector<std::string> runs, verdicts;
  for (std::string l; std::getline(in, l);) {
    if (std::regex_match(l, runLine)) runs.push_back(l);
    if (std::regex_match(l, verdictLine)) verdicts.push_back(l);
  }
  ASSERT_EQ(runs.size(), levels.levels.size() * 7) << r.output;
  ASSERT_EQ(verdicts.size(), levels.levels.size()) << r.output;
  for (std::size_t i = 0; i < levels.levels.size(); ++i) {
    const auto& level = levels.levels[i];
    const std::string head = fmt::format("mode {}  level {:>2}  {}", level.mode, level.number, level.name);
    for (std::size_t v = 0; v < 7; ++v) {
      const std::string& run = runs[i * 7 + v];
      EXPECT_EQ(run.rfind(head, 0), 0u) << run;
      // The runs that must pass: the starting vehicle's, and every vehicle's on the first Mega Ramp level.
      if (v == 0 || (level.mode == 1 && level.number == 1)) {
        EXPECT_NE(run.find("completed"), std::string::npos) << run;
        EXPECT_NE(run.find("stars 3"), std::string::npos) << run;
        EXPECT_EQ(run.substr(run.size() - 2), "ok") << run;
      }
    }
    const std::string& verdict = verdicts[i];
    EXPECT_EQ(verdict.rfind("level  " + head, 0), 0u) << verdict;
    EXPECT_GE(level.challenges.size(), 3u) << verdict;
    EXPECT_NE(verdict.find("  ok"), std::string::npos) << verdict;
    EXPECT_EQ(verdict.find("FAILS"), std::string::npos) << verdict;
  }
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("every gold reached"), std::string::npos) << r.output;
}

TEST(LevelCheck, ALevelWhoseClockIsTooShortFailsTheCheck) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-level-check-short-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  // The first level of mode 0 with ten seconds on its clock.
  std::ifstream in(scenes::LevelLoader::defaultFolder() / "mode0_level1.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text = std::regex_replace(text, std::regex(R"("totalTime": *[0-9.]+)"), R"("totalTime": 10)");
  ASSERT_NE(text.find(R"("totalTime": 10)"), std::string::npos) << "the level file gives its clock";
  // The medals must be within the clock for the file to load at all.
  text = std::regex_replace(text, std::regex(R"("medals": *\{[^}]*\})"), R"("medals": {"gold": 5, "silver": 7, "bronze": 9})");
  ASSERT_NE(text.find(R"("bronze": 9})"), std::string::npos) << "the level file gives its medals";
  std::ofstream(dir / "levels" / "mode0_level1.json") << text;

  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()},
                                       {"STUNT_DRIVE_ASSETS=" + dir.string()});
  fs::remove_all(dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("mode 0  level  1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FAILS: out of time"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Level check: 1 of 1 levels failed"), std::string::npos) << r.output;
}

// The finish run-out walled low, as Racing 1's once was: a finish shot's
// camera standing outside the wall the car skids towards would show only a
// roof sliding along the wall's top. The cinematic view looks for a spot with
// a clear line to the whole car, so the check, which times how long the car is
// hidden, finds nothing to fail.
TEST(LevelCheck, AWalledRunOutKeepsTheCarInTheFinishShot) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-level-check-walled-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  std::ofstream(dir / "levels" / "mode0_level1.json") << R"({
    "format": 1, "name": "Walled Run-out", "mode": 0, "number": 1, "totalTime": 60,
    "medals": {"gold": 20, "silver": 30, "bronze": 40}, "challenges": ["jump", "banked", "narrow"],
    "spawnPoint": {"position": [0, 0.8, 0]},
    "pieces": [
      {"shape": "plane", "position": [0, -12, 160], "size": [600, 1, 700]},
      {"shape": "box", "position": [0, -0.25, 160], "size": [12, 0.5, 340]},
      {"shape": "box", "position": [0, -0.25, 410], "size": [12, 0.5, 150]},
      {"shape": "box", "position": [-6.3, 0.75, 385], "size": [0.6, 1.5, 200]},
      {"shape": "box", "position": [6.3, 0.75, 385], "size": [0.6, 1.5, 200]},
      {"shape": "box", "position": [0, 1.5, 485.5], "size": [13.2, 3, 1]}
    ],
    "volumes": [{"tag": "FinishTrigger", "position": [0, 2, 300], "size": [12, 5, 2]},
                {"tag": "Levelcomplete", "position": [0, 2, 325], "size": [12, 5, 2]}],
    "fallVolumes": [{"position": [0, -8, 160], "size": [600, 4, 700]}],
    "drivingLine": [[0, 0, 0], [0, 0, 330]]
  })";

  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()},
                                       {"STUNT_DRIVE_ASSETS=" + dir.string()});
  fs::remove_all(dir);
  EXPECT_NE(r.output.find("completed"), std::string::npos) << "the run itself is finished: " << r.output;
  EXPECT_EQ(r.output.find("the cinematic camera loses the car"), std::string::npos) << r.output;
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

struct BrokenLevel {
  const char* name;
  const char* file;
  const char* from;      ///< text of the shipped file ...
  const char* to;        ///< ... changed to this
  const char* verdict;   ///< what the check says of it
};

class LevelCheckFails : public ::testing::TestWithParam<BrokenLevel> {};

// A shipped level changed the way a level author might get it wrong.
TEST_P(LevelCheckFails, ALevelThatGoesWrongThisWay) {
  const BrokenLevel& c = GetParam();
  const fs::path dir = fs::temp_directory_path() / (std::string("stunt-drive-level-check-") + c.name + "-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  std::ifstream in(scenes::LevelLoader::defaultFolder() / c.file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  const auto at = text.find(c.from);
  ASSERT_NE(at, std::string::npos) << c.file << " no longer holds " << c.from;
  text.replace(at, std::string(c.from).size(), c.to);
  std::ofstream(dir / "levels" / c.file) << text;

  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()},
                                       {"STUNT_DRIVE_ASSETS=" + dir.string()});
  fs::remove_all(dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("completed"), std::string::npos) << "the run itself is finished: " << r.output;
  EXPECT_NE(r.output.find(c.verdict), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelCheckFails,
    ::testing::Values(
        // A checkpoint hung where no car drives is never entered.
        BrokenLevel{"checkpoint", "mode0_level1.json", R"({"position": [0, 1.5, 240], "size": [12, 14, 2]})",
                    R"({"position": [0, 30, 240], "size": [12, 4, 2]})", "FAILS: missed CheckPoint0"},
        // The low-gravity zone over the void, the landing deck starting far
        // beyond it: the cars float out and fall, and the level ends with them
        // held in the air by the fall volume.
        BrokenLevel{"zone", "mode1_level1.json", R"({"piece": "gap", "length": 30, "rise": -1})",
                    R"({"piece": "gap", "length": 200, "rise": -1})", "FAILS: ended caught by a fall volume"},
        // A gold time no vehicle comes near, on a level that passes otherwise.
        BrokenLevel{"gold", "mode1_level5.json", R"("gold": 51.5)", R"("gold": 1.0)", "FAILS: gold 1.0 s not reached: best"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
