// The nitrous in the real game, driven by a script: level 1 of each mode with
// the throttle held, with and without the boost held, and with the three
// charges of the nitrous video.

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

class BoostDrive : public ::testing::TestWithParam<std::string> {
protected:
  BoostDrive() : dir_(fs::temp_directory_path() / ("stunt-drive-boost-" + GetParam() + "-" + std::to_string(::getpid()))) {
    fs::remove_all(dir_);
  }
  ~BoostDrive() override { fs::remove_all(dir_); }

  /// The log of a run of level 1 of this mode, in the test's data directory.
  std::string drive(const std::string& script, const std::string& seconds) {
    auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", GetParam(), "--level", "1", "--vehicle", "3",
                                                              "--script", script, "--seconds", seconds, "--data-dir", dir_.string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readLog();
  }
  std::string readLog() {
    std::ifstream file(dir_ / "stunt-drive.log");
    std::string log((std::istreambuf_iterator<char>(file)), {});
    fs::remove(dir_ / "stunt-drive.log");
    return log;
  }
  /// How far along the track (z) the last run left the car.
  static float endZ(const std::string& log) {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(R"(Player vehicle at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))"))) {
      ADD_FAILURE() << "no end position in\n" << log;
      return 0.0f;
    }
    return std::stof(m[3]);
  }
  static std::vector<std::string> boostLines(const std::string& log) {
    std::vector<std::string> out;
    const std::regex line(R"((Boost (on|off)|Nitrous charge used) at [0-9.]+ s: ([^\n]*))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
      out.push_back((*it)[1].str() + ": " + (*it)[3].str());
    }
    return out;
  }

  static float gaugeOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(R"(gauge (?:refilled to )?([0-9.]+))")) ? std::stof(m[1]) : 1.0f;
  }
  static int counterOf(const std::string& line) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(R"(counter ([0-9]+))")) ? std::stoi(m[1]) : -1;
  }

  fs::path dir_;
};

TEST_P(BoostDrive, HoldingTheBoostBurnsTheGaugeAndTakesTheCarFarther) {
  const std::string plain = drive("tests/scripts/drive_level.txt", "16");
  const std::string boosted = drive("tests/scripts/drive_level_boost.txt", "16");
  EXPECT_TRUE(boostLines(plain).empty()) << plain;
  // No charges without the video: the full gauge of the start burns down. The
  // bottles along the track add charges, so it need not run dry.
  const std::vector<std::string> lines = boostLines(boosted);
  ASSERT_FALSE(lines.empty()) << boosted;
  EXPECT_EQ(lines.front(), "Boost on: gauge 1.00, counter 0") << boosted;
  float lowest = 1.0f;
  for (const std::string& l : lines) lowest = std::min(lowest, gaugeOf(l));
  EXPECT_LT(lowest, 0.5f) << "burnt\n" << boosted;
  EXPECT_GT(endZ(boosted), endZ(plain) + 10.0f);
}

TEST_P(BoostDrive, TheNitrousVideosChargesRefillTheGauge) {
  const std::string log = drive("tests/scripts/drive_level_nitrous.txt", "26");
  ASSERT_NE(log.find("rewarded video at placement 4 watched to its end"), std::string::npos) << log;
  const std::vector<std::string> lines = boostLines(log);
  ASSERT_FALSE(lines.empty()) << log;
  EXPECT_EQ(lines.front(), "Boost on: gauge 1.00, counter 3");
  // A refill spends one charge, never more (a bottle picked up on the way
  // may have added one since the line before).
  int refills = 0;
  int previous = 3;
  for (const std::string& l : lines) {
    const int counter = counterOf(l);
    if (l.starts_with("Nitrous")) {
      ++refills;
      EXPECT_TRUE(l.starts_with("Nitrous charge used: gauge refilled to 1, ")) << l;
      EXPECT_GE(counter, previous - 1) << l << "\n" << log;
    }
    previous = counter;
  }
  EXPECT_GE(refills, 1) << log;
  // Landings and knocks may break the boost on the way; letting go ends it.
  EXPECT_TRUE(lines.back().starts_with("Boost off: ")) << log;
}

INSTANTIATE_TEST_SUITE_P(BothModes, BoostDrive, ::testing::Values("0", "1"), [](const auto& info) { return "Mode" + info.param; });

}  // namespace
