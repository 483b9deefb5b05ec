// A fresh install clicked through the menu by an input script, into level 1
// of mode 0 with the starting vehicle, and driven.

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Drives the menus with scripted input in headless runs and checks how far the program got. One
// test follows the clicks from the menu to a moving car by finding the log's messages in order;
// the other leaves through the exit dialogue and reads the run time from the program's output.
// Both start by deleting their data folder, since saves from an earlier run would make it
// something other than a fresh install.
TEST(MenuToLevel, AFreshInstallClicksThroughTheMenuIntoTheFirstLevel) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-menu-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", "tests/scripts/menu_to_level.txt",
                                                            "--seconds", "19", "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream file(dir / "stunt-drive.log");
  const std::string log((std::istreambuf_iterator<char>(file)), {});
  // A log line with this text is taken as a script problem, so it is ruled out first: a missed
  // click would otherwise show up only as a missing message further on.
  EXPECT_EQ(log.find("input script"), std::string::npos) << "every scripted click found its control\n" << log;
  std::size_t at = 0;
  for (const std::string line : {"Scene loaded: 1 (Menu)", "Analytics: First_Open", "Analytics: User_Selected_Racing_Mode",
                                 "Level 1 of mode 0 chosen", "Analytics: User_Started_1_Racing",
                                 "Vehicle 0 (Rally Hatch) spawned", "Countdown over: controls shown", "Player vehicle at"}) {
    // Searching on from the last hit enforces the order, so the level has to be chosen before its
    // start event and the car spawned before the countdown ends.
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
    at = found;
  }
  std::smatch m;
  // The three groups capture the coordinates, with an optional minus sign; the third is the
  // distance along the track.
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(Player vehicle at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))")));
  EXPECT_GT(std::stof(m[3]), 40.0f) << "the car drove along the track";
  fs::remove_all(dir);
}

}  // namespace

namespace {

TEST(MenuToLevel, QuittingThroughTheExitDialogueEndsTheProgram) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-quit-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // No --seconds is given, so only the scripted quit can end the run before the default limit.
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--script", "tests/scripts/menu_quit.txt", "--data-dir",
                                                            dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::smatch m;
  // The only group is the time in seconds; the frame count is matched but not kept. The match
  // points into r.output, which lives to the end of the test.
  ASSERT_TRUE(std::regex_search(r.output, m, std::regex(R"(Headless run ended after \d+ frames \(([0-9.]+) s\))"))) << r.output;
  EXPECT_LT(std::stod(m[1]), 2.0) << "the run ended at the quit, not at the 60 s limit";
  fs::remove_all(dir);
}

}  // namespace
