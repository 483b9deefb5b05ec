/*
 * Holds a key-value store of ints, floats and strings to one set of rules, run on both MemoryStore
 * and SqliteStore through the Store interface, then puts the file store through reopening, kills,
 * damage, locks and read-only places. Each fixture owns a TempDir, so whatever turns up beside
 * store.db came from that test. States the store would not produce itself are made from outside,
 * with raw bytes, raw SQL or a second SQLite connection. Kill tests fork a child that writes and
 * dies; the parent waits for it and then opens the same file. Warnings are checked along with
 * values.
 */
#include <algorithm>
#include <atomic>
#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/engine/Log.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/engine/store/SqliteStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
  TempDir() {
    static std::atomic<int> counter{0};
    // The pid keeps test processes running at once apart, and the counter keeps directories within
    // one process apart: process 812 gets ...-812-0, then ...-812-1.
    path_ = fs::temp_directory_path() /
            ("stunt-store-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Pids are reused, so a run that died before its destructor may have left a directory of this
    // very name.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    fs::remove_all(path_, ec);
  }
  // A copy would delete the directory while the other object still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// Binary mode keeps every byte as it is. A file that cannot be opened reads as an empty string, so
// callers that need the file to exist have to check more than a successful return.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation drops the old content, so the file ends up holding exactly these bytes. The stream
// closes on return, and a store opened next sees them all.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file directly, as another program (or a damaged disk) would.
void rawSql(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  // The message is copied before SQLite's buffer is freed, and the result is asserted only after
  // the close, so a failing statement does not leave a connection holding the file. ASSERT returns
  // from this helper only; the calling test goes on.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Appends to the file name itself, where operator/ would add a path component: store.db with
// "-wal" becomes store.db-wal.
fs::path withSuffix(fs::path path, const char* suffix) {
  path += suffix;
  return path;
}

// The store files moved aside from `dir`, without their -wal/-shm companions.
std::vector<fs::path> movedAside(const fs::path& dir) {
  // regex_match has to cover the whole name: eight digits, six digits and perhaps a number. A
  // companion ends in -wal or -shm after that and so does not match.
  static const std::regex movedName(R"(store\.db\.corrupt-\d{8}-\d{6}(-\d+)?)");
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (std::regex_match(entry.path().filename().string(), movedName)) found.push_back(entry.path());
  }
  // Directory iteration has no fixed order.
  std::sort(found.begin(), found.end());
  return found;
}

// ---- Behaviour shared by both stores ----

template <typename S>
class StoreBehaviour : public ::testing::Test {
protected:
  std::unique_ptr<Store> make() {
    if constexpr (std::is_same_v<S, SqliteStore>) {
      return SqliteStore::open(dir_.path() / "store.db");
    } else {
      return std::make_unique<MemoryStore>();
    }
  }

  // Must stay declared before store_: make() uses the path while store_ is being initialised, and
  // members are destroyed in reverse, so the store closes its file before the directory is
  // removed.
  TempDir dir_;
  std::unique_ptr<Store> store_ = make();
};

class StoreNames {
public:
  // gtest calls this with the index of the type; the name replaces that index in the suite name,
  // as in StoreBehaviour/Sqlite.
  template <typename S>
  static std::string GetName(int) {
    return std::is_same_v<S, SqliteStore> ? "Sqlite" : "Memory";
  }
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(StoreBehaviour, Stores, StoreNames);

TYPED_TEST(StoreBehaviour, AbsentKeyReadsAsTheDefault) {
  // The fixture is a template base here, so its members are found only through this->.
  Store& s = *this->store_;
  EXPECT_FALSE(s.hasKey("coins"));
  EXPECT_EQ(s.getInt("coins"), 0);
  EXPECT_EQ(s.getFloat("coins"), 0.0f);
  EXPECT_EQ(s.getString("coins"), "");
  EXPECT_EQ(s.getInt("coins", 7), 7);
  EXPECT_EQ(s.getFloat("coins", 2.5f), 2.5f);
  EXPECT_EQ(s.getString("coins", "none"), "none");
}

TYPED_TEST(StoreBehaviour, AKeyOfAnotherTypeReadsAsTheFallback) {
  Store& s = *this->store_;
  s.setInt("a", 5);
  s.setFloat("b", 1.25f);
  s.setString("c", "text");
  EXPECT_EQ(s.getInt("a", -1), 5);
  EXPECT_EQ(s.getFloat("a", -1.0f), -1.0f);
  EXPECT_EQ(s.getString("a", "x"), "x");
  EXPECT_EQ(s.getInt("b", -1), -1);
  EXPECT_EQ(s.getFloat("b", -1.0f), 1.25f);
  EXPECT_EQ(s.getString("b", "x"), "x");
  EXPECT_EQ(s.getInt("c", -1), -1);
  EXPECT_EQ(s.getFloat("c", -1.0f), -1.0f);
  EXPECT_EQ(s.getString("c", "x"), "text");

  // A write of another type replaces the value and its type.
  s.setString("a", "now text");
  EXPECT_EQ(s.getInt("a", -1), -1);
  EXPECT_EQ(s.getString("a"), "now text");
}

TYPED_TEST(StoreBehaviour, OverwriteKeepsTheLastValue) {
  Store& s = *this->store_;
  s.setInt("level", 1);
  s.setInt("level", 2);
  s.setString("name", "first");
  s.setString("name", "second");
  EXPECT_EQ(s.getInt("level"), 2);
  EXPECT_EQ(s.getString("name"), "second");
}

TYPED_TEST(StoreBehaviour, NumbersComeBackBitForBit) {
  Store& s = *this->store_;
  // The fallback 42 is not in the list, so a value that was lost cannot pass for one that was
  // read. The two limits catch any narrowing on the way.
  const int ints[] = {0, -1, 1, INT_MIN, INT_MAX};
  for (int v : ints) {
    s.setInt("i", v);
    EXPECT_EQ(s.getInt("i", 42), v);
  }
  const float floats[] = {0.1f,    -0.0f,   1.0f / 3.0f, FLT_MIN, std::numeric_limits<float>::denorm_min(),
                          FLT_MAX, -FLT_MAX, 123456.79f, 1e-30f};
  for (float v : floats) {
    s.setFloat("f", v);
    // Bits are compared because == would accept 0.0f for the stored -0.0f.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.getFloat("f", 42.0f)), std::bit_cast<std::uint32_t>(v)) << v;
  }
}

TYPED_TEST(StoreBehaviour, NonFiniteFloatIsRefusedAndTheOldValueStays) {
  Store& s = *this->store_;
  s.setFloat("volume", 0.5f);
  s.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
  s.setFloat("volume", std::numeric_limits<float>::infinity());
  EXPECT_EQ(s.getFloat("volume"), 0.5f);
  // A refused write must not create the key either, not even with some default value.
  s.setFloat("fresh", -std::numeric_limits<float>::infinity());
  EXPECT_FALSE(s.hasKey("fresh"));
}

TYPED_TEST(StoreBehaviour, IntsWrittenTogetherAreAllThere) {
  this->store_->setInt("coins", 5000);
  // One key is already there and one is new, so the joint write has to replace as well as insert.
  this->store_->setInts({{"coins", 2500}, {"car", 1}});
  EXPECT_EQ(this->store_->getInt("coins"), 2500);
  EXPECT_EQ(this->store_->getInt("car"), 1);
}

TYPED_TEST(StoreBehaviour, DeleteKeyRemovesOnlyThatKey) {
  Store& s = *this->store_;
  s.setInt("keep", 1);
  s.setFloat("drop", 2.0f);
  EXPECT_TRUE(s.hasKey("drop"));
  s.deleteKey("drop");
  // Deleting a key that was never set has to pass without effect.
  s.deleteKey("never-set");
  EXPECT_FALSE(s.hasKey("drop"));
  EXPECT_EQ(s.getFloat("drop", 9.0f), 9.0f);
  EXPECT_TRUE(s.hasKey("keep"));
  EXPECT_EQ(s.getInt("keep"), 1);
}

TYPED_TEST(StoreBehaviour, DeleteAllEmptiesTheStoreAndItStaysUsable) {
  Store& s = *this->store_;
  s.setInt("a", 1);
  s.setFloat("b", 2.0f);
  s.setString("c", "3");
  s.deleteAll();
  for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(s.hasKey(key)) << key;
  s.setInt("a", 4);
  EXPECT_EQ(s.getInt("a"), 4);
}

TYPED_TEST(StoreBehaviour, KeysAndValuesAreStoredVerbatim) {
  Store& s = *this->store_;
  // Each text serves as a key and as a value. The explicit length 10 keeps the zero byte and what
  // follows it (3 + 1 + 6); the plain "nul" entry would collide with it if keys were cut at the
  // zero.
  const std::vector<std::string> texts = {
      "it's",
      "\"quoted\"",
      "'; DROP TABLE store; --",
      "x' OR '1'='1",
      "?1 :name @p $v",
      "%s%n",
      "with spaces and\ttab",
      "ключ ünïcödé 鍵",
      std::string("nul\0inside", 10),
      "nul",
      "",
  };
  // All keys are written before the first is read back, so two texts that ended up under one key
  // would show as a wrong value.
  for (const auto& text : texts) s.setString(text, "value of " + text);
  for (const auto& text : texts) {
    EXPECT_TRUE(s.hasKey(text)) << text;
    EXPECT_EQ(s.getString(text), "value of " + text) << text;
    s.setString("v", text);
    EXPECT_EQ(s.getString("v", "fallback"), text) << text;
  }
  // No text is exactly "x"; a hit would mean that a key had been run as SQL instead of compared.
  EXPECT_FALSE(s.hasKey("x"));
}

TYPED_TEST(StoreBehaviour, EmptyValueIsAValueNotAnAbsence) {
  Store& s = *this->store_;
  // A default string_view has a null data pointer, and SQLite's text binding turns a null pointer
  // into NULL. The key and the value must still come back as empty text.
  s.setString(std::string_view{}, std::string_view{});
  EXPECT_TRUE(s.hasKey(""));
  EXPECT_EQ(s.getString("", "fallback"), "");
}

// ---- The file store ----

class SqliteStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    log::initConsoleOnly("warn");
    // Otherwise a warning from an earlier test could satisfy a recentlyLogged check in this one.
    log::clearRecentLines();
  }
  fs::path file() const { return dir_.path() / "store.db"; }

  TempDir dir_;
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
  {
    auto store = SqliteStore::open(file());
    store->setInt("coins", 1250);
    store->setFloat("volume", 0.7f);
    store->setString("vehicle", "truck");
    store->setInt("gone", 1);
    // Writes fall on both sides of the checkpoint, and "gone" is deleted after it was
    // checkpointed, so the reopened store must show the later state and not the one at the
    // checkpoint.
    store->checkpoint();
    store->setInt("after-checkpoint", 3);
    store->deleteKey("gone");
  }
  auto store = SqliteStore::open(file());
  EXPECT_EQ(store->getInt("coins"), 1250);
  EXPECT_EQ(store->getFloat("volume"), 0.7f);
  EXPECT_EQ(store->getString("vehicle"), "truck");
  EXPECT_EQ(store->getInt("after-checkpoint"), 3);
  EXPECT_FALSE(store->hasKey("gone"));
  EXPECT_TRUE(movedAside(dir_.path()).empty());
}

TEST_F(SqliteStoreTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    auto store = SqliteStore::open(file());
    store->setInt("coins", 99);
    store->setString("last", "written");
    // SIGKILL cannot be caught, so no destructor, close or flush runs in the child. What the
    // parent reads afterwards was handed to the system by the set calls themselves.
    kill(getpid(), SIGKILL);
    // Reached only if the kill fails, which the parent then sees as a normal exit. _exit also
    // skips the child's copy of the fixture, whose destructor would delete the directory the
    // parent still needs.
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  auto store = SqliteStore::open(file());
  EXPECT_EQ(store->getInt("coins"), 99);
  EXPECT_EQ(store->getString("last"), "written");
}

TEST_F(SqliteStoreTest, NoAutomaticCheckpointOnlyAnExplicitOne) {
  auto store = SqliteStore::open(file());
  // Taken after the open, so the empty table is already counted and any growth comes from rows.
  const auto emptySize = fs::file_size(file());
  // More commits than SQLite's default automatic checkpoint interval
  // (1000 log pages): with it on, rows would reach the main file by now.
  const std::string payload(200, 'p');
  for (int i = 0; i < 1500; ++i) store->setString("key" + std::to_string(i), payload);
  EXPECT_EQ(fs::file_size(file()), emptySize);
  store->checkpoint();
  // The payloads alone make 200 * 1500 = 300,000 bytes, so the main file can only pass this size
  // if the rows were moved into it.
  EXPECT_GT(fs::file_size(file()), 200u * 1500u);
  EXPECT_EQ(store->getString("key1499"), payload);
}

// One way to spoil a store file: `make` creates the file at the given path, and `name` labels the
// case in failure output. A plain function pointer is enough because the lambdas capture nothing.
struct DamagedFile {
  const char* name;
  void (*make)(const fs::path& file);
};

const DamagedFile kDamagedFiles[] = {
    {"garbage bytes",
     [](const fs::path& f) {
       std::string bytes;
       // A fixed formula instead of random bytes, so a failure can be repeated: the file starts 0,
       // 138 and so on, which is not how a SQLite file begins.
       for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
       writeBytes(f, bytes);
     }},
    {"text file", [](const fs::path& f) { writeBytes(f, "coins=100\nvolume=0.5\n"); }},
    {"another program's database",
     [](const fs::path& f) { rawSql(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);"); }},
    {"store table of another shape", [](const fs::path& f) { rawSql(f, "CREATE TABLE store (key TEXT, value TEXT);"); }},
    {"row breaking a column rule",
     [](const fs::path& f) {
       // The table first allows a NULL type so that the row can go in; then the stored schema text
       // is edited to forbid it. The file is well formed page by page, and only checking rows
       // against the column rules finds the fault.
       rawSql(f,
              "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type INTEGER, value) WITHOUT ROWID;"
              "INSERT INTO store VALUES ('coins', NULL, 5); PRAGMA writable_schema=ON;"
              "UPDATE sqlite_master SET sql = 'CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, "
              "type INTEGER NOT NULL, value) WITHOUT ROWID' WHERE name = 'store';");
     }},
    {"damaged page in the store",
     [](const fs::path& f) {
       {
         // The inner scope closes the store first, so the rows are in the main file and not in a
         // log that could supply good copies of the overwritten page.
         auto store = SqliteStore::open(f);
         for (int i = 0; i < 500; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
       }
       std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
       // Overwrites bytes 12288 to 16383 and leaves the start of the file intact, so it still
       // looks like a database. The 500 values of 100 bytes take at least 50,000 bytes, so this
       // range lies inside the file.
       io.seekp(4096 * 3);
       for (int i = 0; i < 4096; ++i) io.put(static_cast<char>((i * 31) % 256));
     }},
    {"truncated database",
     [](const fs::path& f) {
       rawSql(f,
              "CREATE TABLE t (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
              "INSERT INTO t SELECT randomblob(100) FROM n;");
       // About 200,000 bytes of rows are cut in half: the header survives but describes more pages
       // than the file has.
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
};

TEST_F(SqliteStoreTest, UnusableFileIsMovedAsideUntouchedAndAFreshStoreStarts) {
  for (const auto& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.name);
    // A directory for each case, so that exactly one moved file can be expected below.
    TempDir dir;
    const fs::path path = dir.path() / "store.db";
    damaged.make(path);
    // Read before the open, as the reference for the byte-for-byte comparison with the moved file.
    const std::string original = readBytes(path);
    log::clearRecentLines();

    auto store = SqliteStore::open(path);
    // One of the cases does hold a 'coins' row, so this also shows that nothing was carried over
    // from the bad file.
    EXPECT_FALSE(store->hasKey("coins"));
    store->setInt("coins", 5);
    EXPECT_EQ(store->getInt("coins"), 5);

    const auto aside = movedAside(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), original);
    EXPECT_TRUE(log::recentlyLogged(path.string())) << "warning names the store";
    EXPECT_TRUE(log::recentlyLogged(aside[0].string())) << "warning names where it went";
  }
}

TEST_F(SqliteStoreTest, RepeatedDamageKeepsEveryMovedFileAndItsLog) {
  const std::string first = "first garbage, long enough to be no database at all";
  const std::string second = "second garbage, also no database at all";
  writeBytes(file(), first);
  writeBytes(dir_.path() / "store.db-wal", "first log");
  // The returned store is a temporary that closes at the end of the statement, which frees the
  // path for the second round of garbage.
  SqliteStore::open(file());
  writeBytes(file(), second);
  SqliteStore::open(file());

  // Same second or not, nothing is overwritten, and the log went with its file.
  std::map<std::string, fs::path> byContent;
  // Keyed by content because the names depend on the clock, which the test cannot predict.
  for (const auto& p : movedAside(dir_.path())) byContent[readBytes(p)] = p;
  ASSERT_EQ(byContent.size(), 2u);
  ASSERT_TRUE(byContent.contains(first));
  ASSERT_TRUE(byContent.contains(second));
  EXPECT_EQ(readBytes(withSuffix(byContent[first], "-wal")), "first log");
  auto store = SqliteStore::open(file());
  EXPECT_FALSE(store->hasKey("coins"));
}

// A backup of the save restored beside the log of another database: the log
// would replay that database's pages into the file. The file alone is the
// player's save; the log is kept aside, not lost.
TEST_F(SqliteStoreTest, AStrayLogIsSetAsideAndTheFileAloneIsKept) {
  {
    auto store = SqliteStore::open(file());
    store->setInt("totalCoins_Earned", 4109);
    store->setInt("Car3", 1);
    store->setString("paint", "red");
  }
  ASSERT_FALSE(fs::exists(withSuffix(file(), "-wal"))) << "a clean close folds its log away";
  const fs::path other = dir_.path() / "other.db";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; "
                         "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Must be read while the connection is open: closing the last connection folds the log into the
  // database and deletes it. Automatic checkpoints are off for the same reason, to keep the pages
  // in the log.
  const std::string strayLog = readBytes(withSuffix(other, "-wal"));
  sqlite3_close(db);
  // A WAL file starts with a 32-byte header, so only a larger one carries page frames.
  ASSERT_GT(strayLog.size(), 32u) << "the other database's log holds its pages";
  writeBytes(withSuffix(file(), "-wal"), strayLog);

  auto store = SqliteStore::open(file());
  EXPECT_EQ(store->getInt("totalCoins_Earned"), 4109);
  EXPECT_EQ(store->getInt("Car3"), 1);
  EXPECT_EQ(store->getString("paint"), "red");
  EXPECT_TRUE(movedAside(dir_.path()).empty()) << "the save was not given up";
  std::vector<fs::path> logsAside;
  for (const auto& entry : fs::directory_iterator(dir_.path())) {
    if (entry.path().filename().string().starts_with("store.db-wal.stray-")) logsAside.push_back(entry.path());
  }
  ASSERT_EQ(logsAside.size(), 1u);
  EXPECT_EQ(readBytes(logsAside[0]), strayLog);
  EXPECT_TRUE(log::recentlyLogged(logsAside[0].string())) << "the warning says where the log went";
  // Setting the log aside must leave a working store: this write has to reach the file and survive
  // a close and reopen.
  store->setInt("totalCoins_Earned", 4110);
  store.reset();
  EXPECT_EQ(SqliteStore::open(file())->getInt("totalCoins_Earned"), 4110);
}

TEST_F(SqliteStoreTest, NoStoreWhereNoFileCanBeCreatedRaises) {
  writeBytes(dir_.path() / "plain-file", "x");
  // The first place has a plain file where a folder should be, the second has no folder at all.
  const fs::path places[] = {dir_.path() / "plain-file" / "store.db", dir_.path() / "missing" / "store.db"};
  for (const auto& place : places) {
    try {
      SqliteStore::open(place);
      // Records a failure without throwing, so the second place is still tried.
      ADD_FAILURE() << "opened " << place;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(place.string()), std::string::npos) << message;
      // The message has to name the path and fit on one line.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

// A save folder that takes no new files (a read-only disk; root is refused
// there too, so the folder's answer is faked here): the save is read as it is,
// through the log a killed run left, and changes stay in memory. Nothing in
// the folder changes, and with no save there at all the run plays in memory.
TEST_F(SqliteStoreTest, AReadOnlyFolderIsReadAndItsFilesStayAsTheyAre) {
  // Passed as open()'s third argument, it answers no for any folder.
  const auto readOnlyFolder = [](const fs::path&) { return false; };
  for (const bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "log left by a kill" : "closed cleanly");
    TempDir dir;
    const fs::path path = dir.path() / "store.db";
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = SqliteStore::open(path);
      store->setInt("totalCoins_Earned", 2500);
      store->setInt("LEVEL_STATUS_0_2", 1);
      if (killed) kill(getpid(), SIGKILL);
      // _exit runs no destructors, so the clean case has to close the store by hand; otherwise its
      // log would stay behind as in the killed case.
      store.reset();
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WIFSIGNALED(status), killed);
    ASSERT_EQ(fs::exists(withSuffix(path, "-wal")), killed) << "the case has the log it is about";
    // The save and its log, by name; the log's index is SQLite's scratch
    // memory (a reader may write it where it can), so only its presence counts.
    const auto files = [&] {
      std::map<std::string, std::size_t> found;
      for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename();
        // Contents are compared by hash, while -shm gets a constant 0, so a change inside it goes
        // unnoticed but its appearance or removal does not.
        found[name] = name.ends_with("-shm") ? 0 : std::hash<std::string>{}(readBytes(entry.path()));
      }
      return found;
    };
    const auto before = files();

    auto store = SqliteStore::open(path, SqliteStore::kDefaultLockWait, readOnlyFolder);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->getInt("totalCoins_Earned"), 2500);
    EXPECT_EQ(store->getInt("LEVEL_STATUS_0_2"), 1);
    store->setInt("totalCoins_Earned", 4500);
    EXPECT_EQ(store->getInt("totalCoins_Earned"), 4500) << "kept in memory for the run";
    // A set, a checkpoint and a close are the moments at which a change could reach the disk; all
    // three happen before the folder is compared again.
    store->checkpoint();
    store.reset();

    EXPECT_TRUE(files() == before) << "the folder's files are as they were";
  }
  TempDir empty;
  EXPECT_THROW(SqliteStore::open(empty.path() / "store.db", SqliteStore::kDefaultLockWait, readOnlyFolder),
               StoreUnavailable);
  // The refused open must not leave an empty database behind.
  EXPECT_TRUE(fs::is_empty(empty.path()));
}

TEST_F(SqliteStoreTest, ValuesThatDoNotFitTheirTypeReadAsTheFallback) {
  // Opening and closing once creates the table that the raw rows go into.
  SqliteStore::open(file());
  // The second column is the type: 1 is read by getInt, 2 by getFloat, 3 by getString.
  // 1099511627776 is 2^40, too big for a 32-bit int, and 1e300 is far above FLT_MAX, so neither
  // may be cut down to fit.
  rawSql(file(),
         "INSERT INTO store VALUES ('big', 1, 1099511627776), ('int-as-text', 1, 'abc'), "
         "('huge-float', 2, 1e300), ('null-float', 2, NULL), ('blob-string', 3, x'00ff'), "
         "('unknown-type', 9, 5), ('text-type', 'int', 5);");
  auto store = SqliteStore::open(file());
  EXPECT_EQ(store->getInt("big", 7), 7);
  EXPECT_EQ(store->getInt("int-as-text", 7), 7);
  EXPECT_EQ(store->getFloat("huge-float", 7.0f), 7.0f);
  EXPECT_EQ(store->getFloat("null-float", 7.0f), 7.0f);
  EXPECT_EQ(store->getString("blob-string", "seven"), "seven");
  EXPECT_EQ(store->getInt("unknown-type", 7), 7);
  EXPECT_EQ(store->getInt("text-type", 7), 7);
  for (const char* key : {"big", "int-as-text", "huge-float", "null-float", "blob-string", "unknown-type", "text-type"}) {
    // The quotes are part of the match, so the warning must name this key and not merely contain
    // its letters.
    EXPECT_TRUE(log::recentlyLogged(std::string("'") + key + "'")) << key;
  }
  // A bad row is still a key, and a new write repairs it.
  EXPECT_TRUE(store->hasKey("big"));
  store->setInt("big", 3);
  EXPECT_EQ(store->getInt("big"), 3);
}

// ---- Files in the way, not damaged ----

// Another program's connection to the store file, holding what `sql` took
// until it is closed.
class OtherProgram {
public:
  OtherProgram(const fs::path& path, const char* sql) {
    // EXPECT and not ASSERT, because ASSERT returns from the function and gtest does not allow
    // that in a constructor.
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
  }
  ~OtherProgram() { release(); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  // Can be called early and again from the destructor: the null pointer marks the connection as
  // closed. The rollback undoes whatever `sql` inserted, so the rows 'x' and 'other' never become
  // part of the store.
  void release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, ALockAtStartIsWaitedForThenTheFileIsLeftAsItIs) {
  struct Lock {
    const char* name;
    const char* sql;
  };
  // The first keeps the file's journal mode and shuts everyone out; the second switches the file
  // to a rollback journal before locking it, so the open meets a different kind of busy file.
  const Lock locks[] = {
      {"exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO store VALUES ('x', 1, 1);"},
      {"rollback journal",
       "PRAGMA journal_mode=DELETE; BEGIN EXCLUSIVE; INSERT INTO store VALUES ('x', 1, 1);"},
  };
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.name);
    TempDir dir;
    const fs::path path = dir.path() / "store.db";
    // The temporary store is closed by the end of this line; an open one would stand in the way of
    // the other program's lock.
    SqliteStore::open(path)->setString("vehicle", "truck");
    OtherProgram other(path, lock.sql);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(SqliteStore::open(path, std::chrono::milliseconds(300)), StoreUnavailable);
    // Giving up before the full 300 ms would also throw StoreUnavailable, so the time has to be
    // checked separately.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_TRUE(movedAside(dir.path()).empty());
    other.release();
    EXPECT_EQ(SqliteStore::open(path)->getString("vehicle"), "truck");
  }
}

TEST_F(SqliteStoreTest, ALockTakenMidRunLosesNoWrite) {
  auto store = SqliteStore::open(file());
  store->setInt("coins", 100);
  {
    OtherProgram other(file(), "BEGIN IMMEDIATE; INSERT INTO store VALUES ('other', 1, 1);");
    store->setInt("coins", 250);
    store->deleteKey("gone");
    store->setString("vehicle", "truck");
    EXPECT_EQ(store->getInt("coins"), 250) << "reads see a kept change at once";
    // Counted by key: coins, gone and vehicle make 3. The delete counts although "gone" was never
    // stored, and setting coins again below leaves the count at 3.
    EXPECT_EQ(store->unsavedChanges(), 3u);
    store->setInt("coins", 300);  // still locked: replaces the kept 250
    EXPECT_EQ(store->unsavedChanges(), 3u);
    EXPECT_TRUE(log::recentlyLogged("is locked by another program"));
  }
  store->checkpoint();  // the lock is gone: what was kept is written
  EXPECT_EQ(store->unsavedChanges(), 0u);
  {
    // Held at close, and let go while closing waits.
    OtherProgram other(file(), "BEGIN IMMEDIATE;");
    store->setInt("stars", 3);
    // The lock outlasts the start of the close by about 200 ms, so reset() has to wait and then
    // write "stars" instead of dropping it.
    std::thread letGo([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      other.release();
    });
    store.reset();
    // Joined before `other` goes out of scope, because its destructor calls release() too and both
    // would work on the same connection.
    letGo.join();
  }
  auto reopened = SqliteStore::open(file());
  EXPECT_EQ(reopened->getInt("coins"), 300);
  EXPECT_EQ(reopened->getString("vehicle"), "truck");
  EXPECT_EQ(reopened->getInt("stars"), 3);
  EXPECT_FALSE(reopened->hasKey("other"));
}

// A purchase: the balance and what it bought are written together. Killed
// while another program's lock keeps them back, neither is on disk; killed
// once they are written, both are.
TEST_F(SqliteStoreTest, ValuesWrittenTogetherSurviveAKillTogetherOrNotAtAll) {
  {
    auto store = SqliteStore::open(file());
    store->setInt("coins", 5000);
  }
  // The locked round has to come first: it expects the original 5000 and no car on disk, and the
  // free round replaces both for good.
  for (const bool locked : {true, false}) {
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      auto store = SqliteStore::open(file());
      std::unique_ptr<OtherProgram> other;
      if (locked) other = std::make_unique<OtherProgram>(file(), "BEGIN IMMEDIATE;");
      store->setInts({{"coins", 2500}, {"car", 1}});
      // An exit here, unlike the kill, makes WIFSIGNALED false in the parent, which then prints
      // the code 3.
      if (store->getInt("coins") != 2500 || store->getInt("car") != 1) _exit(3);  // reads see both at once
      // Dying also ends the other connection, since it lives in the same process, so the parent
      // finds the file unlocked.
      kill(getpid(), SIGKILL);
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
    auto store = SqliteStore::open(file());
    EXPECT_EQ(store->getInt("coins"), locked ? 5000 : 2500) << (locked ? "locked" : "free");
    EXPECT_EQ(store->hasKey("car"), !locked) << (locked ? "locked" : "free");
  }
}

TEST_F(SqliteStoreTest, ValuesKeptBackTogetherAreWrittenTogetherOnceTheLockGoes) {
  auto store = SqliteStore::open(file());
  {
    OtherProgram other(file(), "BEGIN IMMEDIATE;");
    store->setInts({{"coins", 2500}, {"car", 1}});
    store->setInt("stars", 2);
    // The joint write counts once for each of its keys: 2, plus 1 for stars.
    EXPECT_EQ(store->unsavedChanges(), 3u);
  }
  store->checkpoint();
  EXPECT_EQ(store->unsavedChanges(), 0u);
  // Opened while the first store is still alive, so the values must come from disk and not from
  // changes held in that store's memory.
  auto reopened = SqliteStore::open(file());
  EXPECT_EQ(reopened->getInt("coins"), 2500);
  EXPECT_EQ(reopened->getInt("car"), 1);
  EXPECT_EQ(reopened->getInt("stars"), 2);
}

TEST_F(SqliteStoreTest, AReadOnlyFileIsReadNotMovedAside) {
  {
    auto store = SqliteStore::open(file());
    store->setString("vehicle", "truck");
    store->setInt("consent", 1);
  }
  ASSERT_FALSE(fs::exists(withSuffix(file(), "-wal")));
  // Only the file loses its write permission. The folder is opened to everyone, so that the other
  // user can reach the file and the refusal comes from the file alone.
  fs::permissions(file(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Root writes to any file: the check runs as a user the file refuses.
  fs::permissions(dir_.path(), fs::perms::all);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The group has to go first: once the user id is dropped, the process may no longer change its
    // group.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    auto store = SqliteStore::open(file());
    // Each failed check sets its own bit and the exit code carries them to the parent, since gtest
    // failures in a child would not be counted there. Code 5, for example, means 1 and 4 together.
    int failed = 0;
    if (!store->readOnly()) failed |= 1;
    if (store->getString("vehicle") != "truck" || store->getInt("consent") != 1) failed |= 2;
    store->setInt("coins", 40);
    if (store->getInt("coins") != 40) failed |= 4;
    if (!log::recentlyLogged("read-only")) failed |= 8;
    _exit(failed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 writable, 2 values lost, 4 change not seen, 8 not logged, 10 no user";
  EXPECT_TRUE(movedAside(dir_.path()).empty());
  fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
  auto store = SqliteStore::open(file());
  EXPECT_EQ(store->getString("vehicle"), "truck");
  // The child's 40 was visible to it but lived only in its memory.
  EXPECT_FALSE(store->hasKey("coins"));
}

TEST_F(SqliteStoreTest, AStoreTableWithColumnsOfItsOwnIsReadNotMovedAside) {
  struct Shape {
    const char* name;
    const char* extra;
    // Whether a row given only key, type and value is accepted: a nullable column or one with a
    // default fills itself in, while NOT NULL without a default refuses the row.
    bool writable;
  };
  const Shape shapes[] = {
      {"a column with no rule", "note TEXT", true},
      {"a column with a default", "changed INTEGER NOT NULL DEFAULT 0", true},
      {"a column that needs a value", "owner TEXT NOT NULL", false},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    TempDir dir;
    const fs::path path = dir.path() / "store.db";
    const std::string sql = std::string("CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, ") +
                            shape.extra + ") WITHOUT ROWID;";
    rawSql(path, sql.c_str());
    // The third shape needs an owner even for this first row, so it gets its own statement.
    rawSql(path, shape.writable ? "INSERT INTO store (key, type, value) VALUES ('vehicle', 3, 'truck');"
                                : "INSERT INTO store (key, type, value, owner) VALUES ('vehicle', 3, 'truck', 'me');");
    {
      auto store = SqliteStore::open(path);
      EXPECT_EQ(store->getString("vehicle"), "truck");
      EXPECT_EQ(store->readOnly(), !shape.writable);
      store->setInt("coins", 7);
      EXPECT_EQ(store->getInt("coins"), 7);
    }
    EXPECT_TRUE(movedAside(dir.path()).empty());
    auto again = SqliteStore::open(path);
    EXPECT_EQ(again->getString("vehicle"), "truck");
    // Within the run the new value was readable for every shape; after reopening it is there only
    // if the table could take the row.
    EXPECT_EQ(again->hasKey("coins"), shape.writable);
  }
}

}  // namespace
}  // namespace engine
