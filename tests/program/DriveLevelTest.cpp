// The game binary starts a level from the command line and a script drives it.

#include <filesystem>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Plays level 1 once per mode in a separate headless run and judges it by the log file the run
// leaves in its data folder. Each parameter pairs the value given on the command line with the
// analytics event expected from it, so one test body serves both modes. The test first looks for
// the run's messages in order, then reads the car's coordinates out of the log.
struct Mode {
  std::string mode;
  std::string event;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter
// in failure output.
void PrintTo(const Mode& m, std::ostream* os) { *os << "mode " << m.mode; }

class DriveLevel : public ::testing::TestWithParam<Mode> {};

TEST_P(DriveLevel, ScriptSkipsTheOfferAndDrivesForward) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-drive-" + GetParam().mode + "-" + std::to_string(::getpid()));
  // Process ids are reused, and a failed ASSERT returns before the clean-up at the end, so an old
  // folder of this name may still hold a log.
  fs::remove_all(dir);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", GetParam().mode, "--level", "1", "--vehicle", "3",
                                                            "--script", "tests/scripts/drive_level.txt", "--seconds", "12",
                                                            "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream file(dir / "stunt-drive.log");
  const std::string log((std::istreambuf_iterator<char>(file)), {});
  // In the order they happen.
  std::size_t at = 0;
  // The elements of a braced list in a range-for must share one type; the first is a std::string,
  // so the literals are wrapped as well.
  for (const std::string& line : {"Analytics: " + GetParam().event, std::string("Nitrous offer shown"),
                                  std::string("Vehicle 3 (Monster Truck) spawned at (0.0, "), std::string("Countdown started"),
                                  std::string("Countdown over: controls shown"), std::string("Player vehicle at")}) {
    // Each search starts at the previous hit, so a message that is logged too early counts as
    // missing.
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
    at = found;
  }
  std::smatch m;
  // The match holds iterators into the log, which therefore has to be a named string that outlives
  // it. The first position line in the log is the one measured.
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"(Player vehicle at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))")));
  // With a line ending in (1.5, 0.4, 62.0), the third capture 62 passes the 40 limit and the
  // first, 1.5, is within 6 of the centre.
  EXPECT_GT(std::stof(m[3]), 40.0f) << "the car drove forward along the track";
  EXPECT_LT(std::abs(std::stof(m[1])), 6.0f) << "and stayed on it";
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothModes, DriveLevel,
                         ::testing::Values(Mode{"0", "User_Started_1_Racing"}, Mode{"1", "User_Started_1_MegaRamp"}),
                         [](const auto& info) { return "Mode" + info.param.mode; });

}  // namespace
