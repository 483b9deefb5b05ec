// The nitrous in the real game, driven by a script: level 1 of each mode with
// the throttle held, with and without the boost held, and with the three
// charges of the nitrous video. The bottles on the track count too.

#include <filesystem>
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
  struct BoostLine {
    std::string what;  // "Boost on", "Boost off", "Nitrous charge used", "Nitrous pickup"
    std::string rest;  // what follows "at T s: "
    int counter;
  };
  static std::vector<BoostLine> boostLines(const std::string& log) {
    std::vector<BoostLine> out;
    const std::regex line(R"((Boost on|Boost off|Nitrous charge used|Nitrous pickup) at [0-9.]+ s: ([^\n]*counter ([0-9]+)))");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
      out.push_back({(*it)[1].str(), (*it)[2].str(), std::stoi((*it)[3].str())});
    }
    return out;
  }
  /// Bottles on the track add a charge each, a refill uses one: the counter
  /// every line shows follows from the first. Returns the refills.
  static int expectCounterFollows(const std::vector<BoostLine>& lines, const std::string& log) {
    int counter = lines.front().counter;
    int refills = 0;
    for (const BoostLine& l : lines) {
      if (l.what == "Nitrous pickup") ++counter;
      if (l.what == "Nitrous charge used") {
        --counter;
        ++refills;
        EXPECT_TRUE(l.rest.starts_with("gauge refilled to 1,")) << l.rest;
      }
      EXPECT_EQ(l.counter, counter) << l.what << ": " << l.rest << "\n" << log;
    }
    return refills;
  }

  fs::path dir_;
};

TEST_P(BoostDrive, HoldingTheBoostBurnsTheGaugeAndTakesTheCarFarther) {
  const std::string plain = drive("tests/scripts/drive_level.txt", "15");
  const std::string boosted = drive("tests/scripts/drive_level_boost.txt", "15");
  for (const BoostLine& l : boostLines(plain)) EXPECT_EQ(l.what, "Nitrous pickup") << plain;
  // No charges without the video: only bottles on the track add to the counter.
  const std::vector<BoostLine> lines = boostLines(boosted);
  ASSERT_FALSE(lines.empty()) << boosted;
  EXPECT_EQ(lines.front().what, "Boost on");
  EXPECT_EQ(lines.front().rest, "gauge 1.00, counter 0") << boosted;
  EXPECT_EQ(expectCounterFollows(lines, boosted), 0) << "a counter of 0 or 1 never refills";
  // Letting go ends the boost with the gauge burnt down.
  EXPECT_EQ(lines.back().what, "Boost off") << boosted;
  EXPECT_FALSE(lines.back().rest.starts_with("gauge 1.00")) << boosted;
  // The boosted car is some 20 m ahead at the foot of mode 1's big ramp, and
  // gives back part of it on the climb that follows, which it reaches first.
  EXPECT_GT(endZ(boosted), endZ(plain) + 5.0f);
}

TEST_P(BoostDrive, TheNitrousVideosChargesRefillTheGauge) {
  const std::string log = drive("tests/scripts/drive_level_nitrous.txt", "26");
  ASSERT_NE(log.find("rewarded video at placement 4 watched to its end"), std::string::npos) << log;
  const std::vector<BoostLine> lines = boostLines(log);
  ASSERT_FALSE(lines.empty()) << log;
  EXPECT_EQ(lines.front().what, "Boost on");
  EXPECT_EQ(lines.front().rest, "gauge 1.00, counter 3");
  // Twelve seconds of boost burn through the first charge at least (bottles
  // on the track top the gauge up on the way).
  EXPECT_GE(expectCounterFollows(lines, log), 1);
  // Landings and knocks may break the boost on the way; letting go ends it.
  EXPECT_EQ(lines.back().what, "Boost off") << log;
  EXPECT_GE(lines.back().counter, 1) << "the last charge never refills";
}

INSTANTIATE_TEST_SUITE_P(BothModes, BoostDrive, ::testing::Values("0", "1"), [](const auto& info) { return "Mode" + info.param; });

}  // namespace
