// Level 1 of mode 0 opens with the scripted phone call: run headless, a
// script answers the phone and watches it through, skips it, or leaves it
// ringing until the level's cutscene time gives it up; the log shows the
// steps in order and then the car.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// One way the call can go. The name becomes both the test's name and part of its directory, so it
// must be unique and made of letters, digits or underscores. The seconds are text because they are
// passed on as a program argument.
struct OpeningRun {
  const char* name;
  const char* script;
  const char* seconds;
  // Pieces of log text, each searched for from where the one before was found; other lines may
  // stand between them.
  std::vector<std::string> inOrder;
  // Text that must occur nowhere in the log. A prefix rules out a whole group: "StartingCutScene
  // D" covers D1 to D5.
  std::vector<std::string> absent;
};

class OpeningCutscene : public ::testing::TestWithParam<OpeningRun> {};

TEST_P(OpeningCutscene, LogsItsStepsInOrderThenSpawnsTheCar) {
  const OpeningRun& run = GetParam();
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-opening-" + std::string(run.name) + "-" + std::to_string(::getpid()));
  // Process ids are reused, so a directory left by an earlier run could otherwise bring its saves
  // and log into this one.
  fs::remove_all(dir);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", "0", "--level", "1", "--script", run.script,
                                                            "--seconds", run.seconds, "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::ifstream file(dir / "stunt-drive.log");
  const std::string log((std::istreambuf_iterator<char>(file)), {});
  std::size_t at = 0;
  for (const std::string& line : run.inOrder) {
    const auto found = log.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << log;
    // The next search starts at the match itself, not behind it. If one step is found at offset
    // 100, the next may be at 100 or later, and an occurrence at 80 doesn't count. Listing the
    // same text twice would therefore match a single line twice.
    at = found;
  }
  for (const std::string& line : run.absent) EXPECT_EQ(log.find(line), std::string::npos) << line << "\n" << log;
  fs::remove_all(dir);
}

// Skipping by script and by the back key expect the same two G steps, while the unanswered call
// must end through H with no G at all.
INSTANTIATE_TEST_SUITE_P(
    Table, OpeningCutscene,
    ::testing::Values(
        OpeningRun{"Answered",
            "tests/scripts/opening_answer.txt",
            "40",
            {"StartingCutScene A:", "StartingCutScene B:", "StartingCutScene C:", "StartingCutScene D1:", "StartingCutScene D2:",
             "StartingCutScene D3:", "StartingCutScene D4:", "StartingCutScene D5:", "StartingCutScene E:", "StartingCutScene F:",
             "Nitrous offer shown", "spawned at", "Countdown started"},
            {"StartingCutScene G"}},
        OpeningRun{"Skipped",
            "tests/scripts/drive_level.txt",
            "10",
            {"StartingCutScene A:", "StartingCutScene G: skip pressed", "StartingCutScene G: skipped, controls back",
             "Nitrous offer shown", "spawned at", "Countdown started"},
            {"StartingCutScene B:", "StartingCutScene C:", "StartingCutScene D"}},
        OpeningRun{"Unanswered",
                   "tests/scripts/opening_unanswered.txt",
                   "20",
                   {"StartingCutScene A:", "StartingCutScene C: the phone rings", "StartingCutScene H: no answer in time",
                    "Nitrous offer shown", "spawned at"},
                   {"StartingCutScene D", "StartingCutScene G"}},
        OpeningRun{"BackKey",
                   "tests/scripts/opening_back.txt",
                   "6",
                   {"StartingCutScene A:", "StartingCutScene G: skip pressed", "StartingCutScene G: skipped, controls back",
                    "Nitrous offer shown", "spawned at"},
                   {"StartingCutScene C:", "StartingCutScene D"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The phone rings in the first tone the first time the game ever rings, and
// in the other tone in every later run with the same saves.
TEST(OpeningCutsceneRuns, TheFirstRingEverThenTheUsualTone) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-ringtone-" + std::to_string(::getpid()));
  // Cleared once before the loop and not between runs: the second and third run must find the
  // first one's saves, as these decide the tone.
  fs::remove_all(dir);
  // The usual tone is expected twice to show that it stays, rather than alternating with the
  // first.
  for (const char* tone : {"ring_first_tone", "ring_classic_tone", "ring_classic_tone"}) {
    auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", "0", "--level", "1", "--seconds", "11",
                                                              "--log-level", "debug", "--data-dir", dir.string()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream file(dir / "stunt-drive.log");
    const std::string log((std::istreambuf_iterator<char>(file)), {});
    file.close();
    EXPECT_NE(log.find(std::string("Ring tone: ") + tone), std::string::npos) << tone << "\n" << log;
    // Only the log goes, the saves stay. Each pass thus reads a log holding its own run alone, and
    // a tone from an earlier run can't satisfy the check.
    fs::remove(dir / "stunt-drive.log");
  }
  fs::remove_all(dir);
}

}  // namespace
