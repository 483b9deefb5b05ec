// A level run's end as it lands in the save file: the game binary plays
// headless, then the test reads the store and the analytics events.

#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/analytics/AnalyticsReport.h"
#include "platform/engine/store/SqliteStore.h"
#include "support/RunProgram.h"

namespace fs = std::filesystem;

namespace {

// Checks what a finished run leaves behind, once for completed levels and once for a failed one.
// Each test takes an unused data folder, lets the binary run to its end, then reads the database
// in that folder in two ways: as key and value pairs through the store, and as the text of the
// analytics report. The folder has to be read before the test's last step, which deletes it.
struct SaveFile {
  std::unique_ptr<engine::SqliteStore> store;
  std::string events;
};

// The report is printed into a string stream, so the tests can search the events as plain text.
// Call this only after the run has returned, when its saves are complete.
SaveFile read(const fs::path& dir) {
  SaveFile save;
  std::ostringstream out;
  analytics::printAnalytics(dir / "stunt-drive.db", out);
  save.events = out.str();
  save.store = engine::SqliteStore::open(dir / "stunt-drive.db");
  return save;
}

// Only clears the path and does not create it, so the run starts without earlier saves. The name
// keeps the tests' folders apart, the process id those of parallel test programs.
fs::path freshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("stunt-drive-end-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  return dir;
}

// The parameter is the mode number. For 0 the test expects the key LEVEL_STATUS_0_1 and the event
// User_Completed_1_Racing.
class CompletedLevelOne : public ::testing::TestWithParam<int> {};

TEST_P(CompletedLevelOne, StoresItsStatusTheCoinsAndTheEvent) {
  const std::string mode = std::to_string(GetParam());
  const fs::path dir = freshDir("complete-" + mode);
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY, {"--headless", "--mode", mode, "--level", "1", "--autopilot",
                                                            "--seconds", "180", "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const SaveFile save = read(dir);
  // The default differs from the expected value here and in the next check, so a key that was
  // never written fails the test.
  EXPECT_EQ(save.store->getInt("LEVEL_STATUS_" + mode + "_1", 0), 1);
  EXPECT_EQ(save.store->getInt("totalCoins_Earned", -1), 2000) << "a fresh save, plus the level's 2000";
  EXPECT_NE(save.events.find(std::string("User_Completed_1_") + (GetParam() == 0 ? "Racing" : "MegaRamp")),
            std::string::npos)
      << save.events;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothModes, CompletedLevelOne, ::testing::Values(0, 1),
                         [](const auto& info) { return "Mode" + std::to_string(info.param); });

TEST(FailedLevel, TimeOutWithTheExtraTimeDeclinedStoresNoStatus) {
  const fs::path dir = freshDir("time-out");
  auto r = testing_support::runProgram(STUNT_DRIVE_BINARY,
                                       {"--headless", "--mode", "1", "--level", "2", "--script",
                                        "tests/scripts/time_out_and_skip.txt", "--seconds", "72", "--data-dir", dir.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const SaveFile save = read(dir);
  EXPECT_NE(save.events.find("User_Failed_2_MegaRamp"), std::string::npos) << save.events;
  // The prefix carries no level number, so a completion event for whichever level fails this
  // check.
  EXPECT_EQ(save.events.find("User_Completed_"), std::string::npos) << save.events;
  // hasKey is asked because getInt with a default could not tell an absent status from a stored
  // one of the same value.
  EXPECT_FALSE(save.store->hasKey("LEVEL_STATUS_1_2"));
  // With 0 as the default, both an unwritten balance and a stored 0 pass: no coins were earned
  // either way.
  EXPECT_EQ(save.store->getInt("totalCoins_Earned", 0), 0);
  fs::remove_all(dir);
}

}  // namespace
