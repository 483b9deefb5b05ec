// --check-levels end to end: every shipped level of both modes can be
// finished by the bot with three stars within its clock, through every
// checkpoint and ending on the road, and mode 1's first level with each of
// the seven vehicles. A level that cannot fails here.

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

TEST(LevelCheck, EveryShippedLevelIsFinishedWithThreeStarsInItsClock) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-level-check-" + std::to_string(::getpid()));
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()});
  fs::remove_all(dir);

  const scenes::LevelSet levels = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  ASSERT_TRUE(levels.errors.empty()) << levels.errors.front();
  // One line per level with the starting vehicle, then mode 1 level 1 with the other six.
  std::vector<std::string> expected;
  for (const auto& level : levels.levels) expected.push_back(fmt::format("mode {}  level {:>2}  {}", level.mode, level.number, level.name));
  const std::regex line(R"(^mode (\d)  level +(\d+)  .*(ok|FAILS.*)$)");
  std::istringstream in(r.output);
  std::vector<std::string> runs;
  for (std::string l; std::getline(in, l);) {
    if (std::regex_match(l, line)) runs.push_back(l);
  }
  ASSERT_EQ(runs.size(), levels.levels.size() + 6) << r.output;
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(runs[i].rfind(expected[i], 0), 0u) << runs[i];
  for (std::size_t i = expected.size(); i < runs.size(); ++i) EXPECT_EQ(runs[i].rfind("mode 1  level  1", 0), 0u) << runs[i];
  for (const std::string& run : runs) {
    EXPECT_NE(run.find("completed"), std::string::npos) << run;
    EXPECT_NE(run.find("stars 3"), std::string::npos) << run;
    EXPECT_EQ(run.substr(run.size() - 2), "ok") << run;
  }
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("each finished with three stars in its clock"), std::string::npos) << r.output;
}

TEST(LevelCheck, ALevelWhoseClockIsTooShortFailsTheCheck) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-level-check-short-" + std::to_string(::getpid()));
  fs::create_directories(dir / "levels");
  // The first level of mode 0 with ten seconds on its clock.
  std::ifstream in(scenes::LevelLoader::defaultFolder() / "mode0_level1.json");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  text = std::regex_replace(text, std::regex(R"("totalTime": *[0-9.]+)"), R"("totalTime": 10)");
  // Its medal times would now lie past the clock, which the loader refuses.
  text = std::regex_replace(text, std::regex(R"("medals": *\{[^}]*\},)"), "");
  ASSERT_NE(text.find(R"("totalTime": 10)"), std::string::npos) << "the level file gives its clock";
  std::ofstream(dir / "levels" / "mode0_level1.json") << text;

  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--check-levels", "--data-dir", dir.string()},
                                       {"STUNT_DRIVE_ASSETS=" + dir.string()});
  fs::remove_all(dir);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("mode 0  level  1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FAILS: out of time"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Level check: 1 of 1 runs failed"), std::string::npos) << r.output;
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
        BrokenLevel{"zone", "mode1_level1.json", R"("position": [0, -0.25, 353.0], "size": [48, 0.5, 454.0])",
                    R"("position": [0, -0.25, 440.0], "size": [48, 0.5, 280.0])", "FAILS: ended caught by a fall volume"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
