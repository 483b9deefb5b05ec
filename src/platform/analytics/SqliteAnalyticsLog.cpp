/*
 * Stores events as rows of one SQLite table and reads them back in the order of their ids. Opening
 * a log sets up the connection, checks or creates the table, picks the next run number and
 * prepares the statements that append() and currentRun() reuse. Reading all runs takes a separate
 * read-only connection and creates nothing. SQLite errors become AnalyticsError, with the file and
 * SQLite's own message in the text.
 */
#include "platform/analytics/SqliteAnalyticsLog.h"

#include <climits>
#include <string>
#include <system_error>

#include <sqlite3.h>

#include "platform/analytics/AnalyticsError.h"
#include "platform/engine/store/SqliteHandles.h"

namespace analytics {
namespace {

namespace fs = std::filesystem;

using engine::sqlite::DbHandle;
using engine::sqlite::ResetOnExit;
using engine::sqlite::StatementHandle;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS analytics_events ("
    "id INTEGER PRIMARY KEY, run INTEGER NOT NULL, time REAL NOT NULL, name TEXT NOT NULL)";
// Must list the columns of kCreateTable in the same order, or a table created here would be
// refused at the next open.
constexpr const char* kColumns[] = {"id", "run", "time", "name"};

// The message is copied into the exception before unwinding can close the connection it comes
// from. db is null when SQLite could not allocate one.
[[noreturn]] void fail(const fs::path& file, sqlite3* db, std::string_view doing) {
  throw AnalyticsError("analytics: " + std::string(doing) + " " + file.string() + ": " +
                       (db ? sqlite3_errmsg(db) : "out of memory"));
}

DbHandle openDb(const fs::path& file, int flags) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
  // Owned before the result is checked: SQLite usually returns a handle even when opening fails,
  // and it must be closed and holds the error message.
  DbHandle db(raw);
  if (rc != SQLITE_OK) fail(file, db.get(), "cannot open");
  sqlite3_extended_result_codes(db.get(), 1);
  // The store writes to the same file from this thread between our writes;
  // a short wait covers another process holding the file for a moment.
  sqlite3_busy_timeout(db.get(), 100);
  return db;
}

StatementHandle prepare(const fs::path& file, sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    fail(file, db, "cannot read");
  }
  return StatementHandle(raw);
}

void exec(const fs::path& file, sqlite3* db, const char* sql) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(file, db, "cannot set up");
}

// True when the table exists; throws when it exists with another layout,
// since rows written by someone else's program are not ours to add to.
bool checkTable(const fs::path& file, sqlite3* db) {
  // Gives one row per column, in table order, with the name in field 1, and no rows when there is
  // no table.
  StatementHandle info = prepare(file, db, "PRAGMA table_info(analytics_events)");
  std::size_t index = 0;
  int rc;
  while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
    // The index is tested first, so a fifth column is refused without reading past kColumns. Names
    // and order are compared, not types.
    if (index >= std::size(kColumns) || !name || std::string_view(name) != kColumns[index]) {
      throw AnalyticsError("analytics: the table analytics_events in " + file.string() + " has other columns");
    }
    ++index;
  }
  if (rc != SQLITE_DONE) fail(file, db, "cannot read");
  // A table with only id and run ends the loop at 2 and is refused here; 0 means there is no
  // table.
  if (index != 0 && index != std::size(kColumns)) {
    throw AnalyticsError("analytics: the table analytics_events in " + file.string() + " lacks columns");
  }
  return index != 0;
}

// Expects run, time and name as fields 0, 1 and 2, so each SELECT passed to readRows() must list
// them in that order.
AnalyticsEvent readRow(sqlite3_stmt* row) {
  AnalyticsEvent e;
  e.run = sqlite3_column_int64(row, 0);
  e.time = sqlite3_column_double(row, 1);
  if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2))) {
    // The text is fetched before its byte count, so the count fits the converted text. Using the
    // count keeps any embedded zero bytes; a NULL name stays empty.
    e.name.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
  }
  return e;
}

std::vector<AnalyticsEvent> readRows(const fs::path& file, sqlite3* db, sqlite3_stmt* select) {
  // A stepped statement must be reset before it can be bound again, and currentRun() binds before
  // it calls this, so the reset belongs on the way out, also after an error.
  ResetOnExit reset(select);
  std::vector<AnalyticsEvent> out;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) out.push_back(readRow(select));
  if (rc != SQLITE_DONE) fail(file, db, "cannot read");
  return out;
}

}  // namespace

// Members are destroyed in reverse order, so the statements must stay declared after db to be
// finalized before the connection closes.
struct SqliteAnalyticsLog::Connection {
  fs::path file;
  DbHandle db;
  StatementHandle insert;
  StatementHandle selectRun;
};

std::unique_ptr<SqliteAnalyticsLog> SqliteAnalyticsLog::open(const fs::path& file) {
  auto c = std::make_unique<Connection>();
  c->file = file;
  c->db = openDb(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  sqlite3* db = c->db.get();
  exec(file, db, "PRAGMA journal_mode=WAL");
  // In WAL mode this skips the sync at each commit: a power loss can drop the latest events but
  // does not corrupt the file.
  exec(file, db, "PRAGMA synchronous=NORMAL");
  // Turns off automatic checkpoints on this connection, so appends do not stop to copy the WAL
  // back into the main file.
  exec(file, db, "PRAGMA wal_autocheckpoint=0");
  if (!checkTable(file, db)) exec(file, db, kCreateTable);

  // An empty table gives 0 and so run 1; a highest run of 4 gives 5. The number reaches the file
  // only with the first event, so a run that records nothing leaves it to the next.
  StatementHandle last = prepare(file, db, "SELECT COALESCE(MAX(run), 0) FROM analytics_events");
  if (sqlite3_step(last.get()) != SQLITE_ROW) fail(file, db, "cannot read");
  const std::int64_t highest = sqlite3_column_int64(last.get(), 0);
  // A damaged row could hold any number; runs restart at 1 rather than wrap.
  const std::int64_t run = highest >= 0 && highest < INT64_MAX ? highest + 1 : 1;

  // Prepared only now, because preparing fails while the table does not exist.
  c->insert = prepare(file, db, "INSERT INTO analytics_events (run, time, name) VALUES (?1, ?2, ?3)");
  c->selectRun = prepare(file, db, "SELECT run, time, name FROM analytics_events WHERE run = ?1 ORDER BY id");
  return std::unique_ptr<SqliteAnalyticsLog>(new SqliteAnalyticsLog(std::move(c), run));
}

std::vector<AnalyticsEvent> SqliteAnalyticsLog::readAll(const fs::path& file) {
  std::error_code ec;
  // Checked first, because a read-only open of a missing file is an error, while here it means no
  // events.
  if (!fs::exists(file, ec)) return {};
  DbHandle db = openDb(file, SQLITE_OPEN_READONLY);
  if (!checkTable(file, db.get())) return {};
  StatementHandle select = prepare(file, db.get(), "SELECT run, time, name FROM analytics_events ORDER BY id");
  return readRows(file, db.get(), select.get());
}

SqliteAnalyticsLog::SqliteAnalyticsLog(std::unique_ptr<Connection> connection, std::int64_t run)
    : db_(std::move(connection)), run_(run) {}

SqliteAnalyticsLog::~SqliteAnalyticsLog() = default;

void SqliteAnalyticsLog::append(double time, std::string_view name) {
  sqlite3_stmt* insert = db_->insert.get();
  ResetOnExit reset(insert);
  // The bind call below takes the length as an int.
  if (name.size() > static_cast<std::size_t>(INT_MAX)) throw AnalyticsError("analytics: event name too long");
  // A null data pointer would bind SQL NULL; an empty view is still text.
  const char* data = name.data() ? name.data() : "";
  // SQLITE_STATIC makes SQLite use the caller's bytes without a copy. That holds because the step
  // runs before this method returns, and the next append binds a new name before stepping. Outside
  // a transaction, the finished step also commits the row.
  if (sqlite3_bind_int64(insert, 1, run_) != SQLITE_OK || sqlite3_bind_double(insert, 2, time) != SQLITE_OK ||
      sqlite3_bind_text(insert, 3, data, static_cast<int>(name.size()), SQLITE_STATIC) != SQLITE_OK ||
      sqlite3_step(insert) != SQLITE_DONE) {
    fail(db_->file, db_->db.get(), "cannot write to");
  }
}

// Reads back from the file rather than from a copy in memory, so it returns what was actually
// stored under this run's number.
std::vector<AnalyticsEvent> SqliteAnalyticsLog::currentRun() const {
  sqlite3_stmt* select = db_->selectRun.get();
  if (sqlite3_bind_int64(select, 1, run_) != SQLITE_OK) fail(db_->file, db_->db.get(), "cannot read");
  return readRows(db_->file, db_->db.get(), select);
}

}  // namespace analytics
