/*
 * Tests the analytics service in memory and on an SQLite file, including a file shared with the
 * game's store. Events go in through recordEvent() and come back through events(), which covers
 * the current run, or through readAll() and printAnalytics(), which read the file across runs.
 * Each open() of the file begins a new run. Failures must surface as AnalyticsError and leave the
 * service usable afterwards.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/analytics/AnalyticsError.h"
#include "platform/analytics/AnalyticsReport.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/SqliteAnalyticsLog.h"
#include "platform/engine/store/SqliteStore.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using analytics::AnalyticsError;
using analytics::AnalyticsEvent;
using analytics::AnalyticsService;

std::vector<std::string> names(const std::vector<AnalyticsEvent>& events) {
  std::vector<std::string> out;
  for (const auto& e : events) out.push_back(e.name);
  return out;
}

class AnalyticsServiceTest : public testing_support::EngineFixture {
protected:
  AnalyticsServiceTest() {
    // The process id separates test programs running at the same time, and the counter separates
    // the fixtures within one, so no two tests share a file.
    static std::atomic<int> counter{0};
    dir_ = fs::temp_directory_path() / ("stunt-analytics-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(dir_);
  }
  ~AnalyticsServiceTest() override {
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  AnalyticsService& analytics() { return engine().service<AnalyticsService>(); }
  fs::path file() const { return dir_ / "store.sqlite"; }

  fs::path dir_;
};

TEST_F(AnalyticsServiceTest, EventsAreStoredAndReadBackInOrder) {
  const std::vector<std::string> first{"First_Open", "User_Selected_Racing_Mode", "User_Started_1_Racing"};
  for (const auto& n : first) analytics().recordEvent(n);
  EXPECT_EQ(names(analytics().events()), first) << "in memory";

  // Events recorded in memory are not carried into the file: the list read back holds the three
  // names once, not twice.
  analytics().open(file());
  for (const auto& n : first) analytics().recordEvent(n);
  EXPECT_EQ(names(analytics().events()), first);
  EXPECT_EQ(analytics().run(), 1);

  // A later program run appends a run of its own.
  analytics().open(file());
  analytics().recordEvent("Return_Home");
  EXPECT_EQ(analytics().run(), 2);
  // Only the current run is returned here, while readAll() below finds 3 + 1 = 4 events in the
  // file.
  EXPECT_EQ(names(analytics().events()), std::vector<std::string>{"Return_Home"});

  const auto all = analytics::SqliteAnalyticsLog::readAll(file());
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all.back().run, 2);
  // Equal times are allowed, since events recorded in quick succession can share a timestamp.
  for (std::size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].time, all[i].time);

  std::ostringstream out;
  EXPECT_EQ(analytics::printAnalytics(file(), out), 4u);
  std::istringstream lines(out.str());
  std::vector<std::string> printed;
  for (std::string line; std::getline(lines, line);) printed.push_back(line);
  ASSERT_EQ(printed.size(), 4u);
  // A line holds the run, the UTC time and the name, parted by two spaces. Only the "20" of the
  // year and the closing Z are fixed, as the rest depends on the clock.
  EXPECT_TRUE(printed[0].starts_with("1  20")) << printed[0];
  EXPECT_TRUE(printed[0].ends_with("Z  First_Open")) << printed[0];
  EXPECT_TRUE(printed[3].starts_with("2  ") && printed[3].ends_with("  Return_Home")) << printed[3];

  std::ostringstream second;
  // The last argument selects run 2, which has a single event; as a limit on the count it would
  // have given 2.
  EXPECT_EQ(analytics::printAnalytics(file(), second, 2), 1u);
}

// The events share the game's save file; the store must keep working beside them.
TEST_F(AnalyticsServiceTest, SharesTheGameStoreFile) {
  {
    auto store = engine::SqliteStore::open(file());
    store->setInt("Coins", 500);
    analytics().open(file());
    analytics().recordEvent("First_Open");
    // Store and log write in turn while both have the file open, so neither may keep a lock after
    // its write.
    store->setInt("Coins", 700);
    analytics().recordEvent("Return_Home");
  }
  // Switching to memory makes the service let go of the file before it is opened afresh.
  analytics().useMemory();
  auto store = engine::SqliteStore::open(file());  // the next start opens the store first
  EXPECT_EQ(store->getInt("Coins"), 700);
  EXPECT_EQ(names(analytics::SqliteAnalyticsLog::readAll(file())), (std::vector<std::string>{"First_Open", "Return_Home"}));
}

TEST_F(AnalyticsServiceTest, FailuresRaise) {
  analytics().failWith("backend down");
  EXPECT_THROW(analytics().recordEvent("Return_Home"), AnalyticsError);
  analytics().stopFailing();
  EXPECT_THROW(analytics().recordEvent(""), AnalyticsError);
  analytics().recordEvent("Return_Home");
  EXPECT_EQ(names(analytics().events()), std::vector<std::string>{"Return_Home"});
  // The call list also keeps the attempts that threw, so it has three entries where only one event
  // was stored.
  EXPECT_EQ(analytics().calls(), (std::vector<std::string>{"Return_Home", "", "Return_Home"}));
}

TEST_F(AnalyticsServiceTest, AFileThatCannotBeWrittenRaises) {
  // The parent directory does not exist and is not created for the caller. After the failed open
  // the service goes on recording in memory.
  EXPECT_THROW(analytics().open(dir_ / "missing" / "store.sqlite"), AnalyticsError);
  EXPECT_FALSE(analytics().file()) << "still in memory";
  analytics().recordEvent("kept");

  analytics().open(file());
  // Another program holds the file's write lock longer than we wait.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  // The write gives up and raises once its wait for the lock is over. The rollback frees the file,
  // and the one event found at the end shows that the failed attempt was not stored later.
  EXPECT_THROW(analytics().recordEvent("Restrat_Clicked"), AnalyticsError);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  analytics().recordEvent("Restrat_Clicked");
  EXPECT_EQ(names(analytics().events()), std::vector<std::string>{"Restrat_Clicked"});
}

TEST_F(AnalyticsServiceTest, AForeignTableOfTheSameNameIsLeftAlone) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  // The table has the expected name but other columns. Opening must raise instead of altering or
  // replacing somebody else's data.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE analytics_events (x TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_THROW(analytics().open(file()), AnalyticsError);
  std::ostringstream out;
  EXPECT_THROW(analytics::printAnalytics(file(), out), AnalyticsError);
  EXPECT_EQ(analytics::printAnalytics(dir_ / "none.sqlite", out), 0u) << "a missing file has no events";
  // A plain sqlite3_open() creates a file that is missing, so reading has to avoid that and leave
  // nothing behind.
  EXPECT_FALSE(fs::exists(dir_ / "none.sqlite"));
}

}  // namespace
