#include "platform/engine/store/SqliteStore.h"

#include "platform/engine/store/SqliteHandles.h"

#include <algorithm>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The type tag kept beside each value. Stored on disk: never renumber.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };

using sqlite::DbHandle;
using sqlite::ResetOnExit;
using sqlite::StatementHandle;

// SQLite binds a null data pointer as SQL NULL; an empty key or value must
// stay an empty string.
bool bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text(statement, index, data, static_cast<int>(text.size()), SQLITE_STATIC) == SQLITE_OK;
}

// Why a file could not be opened as a store. A busy or out-of-memory failure
// says nothing about the file, so it is never moved aside for one.
enum class Failure { None, Unusable, Environment };

Failure classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
      return Failure::Environment;
    default:
      return Failure::Unusable;
  }
}

constexpr const char* kCreateTable =
    "CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

struct Column {
  std::string_view name;
  std::string_view type;
  int notNull;
  int primaryKey;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                         : std::string();
}

bool pathExists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
  fs::path result = path;
  result += std::string(suffix);
  return result;
}

// Renames without ever replacing an existing file: an older file moved aside
// must not be lost to a newer one.
bool renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // The file system cannot refuse to replace; check first instead.
    if (pathExists(to)) {
      ec = std::make_error_code(std::errc::file_exists);
      return false;
    }
    fs::rename(from, to, ec);
    return !ec;
  }
  ec = std::error_code(errno, std::generic_category());
  return false;
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves the store file and its -wal/-shm companions to
// "<name>.corrupt-<stamp>[-n]". Returns the new path of the store file.
fs::path moveAside(const fs::path& path) {
  const std::string stamp = timeStamp();
  for (int n = 1; n < 1000; ++n) {
    const fs::path aside =
        withSuffix(path, n == 1 ? fmt::format(".corrupt-{}", stamp) : fmt::format(".corrupt-{}-{}", stamp, n));
    if (pathExists(aside) || pathExists(withSuffix(aside, "-wal")) || pathExists(withSuffix(aside, "-shm"))) continue;
    std::error_code ec;
    if (!renameNoReplace(path, aside, ec)) {
      if (ec == std::errc::file_exists) continue;
      throw std::runtime_error(
          fmt::format("cannot move the unusable store {} aside to {}: {}", path.string(), aside.string(), ec.message()));
    }
    // A log left beside a fresh file would be replayed into it, so the
    // companions must go with the file or the fresh start is off.
    for (std::string_view companion : {"-wal", "-shm"}) {
      const fs::path from = withSuffix(path, companion);
      if (!pathExists(from)) continue;
      const fs::path to = withSuffix(aside, companion);
      if (!renameNoReplace(from, to, ec)) {
        throw std::runtime_error(fmt::format("cannot move {} aside to {}: {}", from.string(), to.string(), ec.message()));
      }
    }
    return aside;
  }
  throw std::runtime_error(fmt::format("cannot find a free name to move the unusable store {} aside", path.string()));
}

/// The open file and the statements kept for reuse. The handle is declared
/// first so that it closes after every statement is finalized.
struct Handles {
  DbHandle db;
  StatementHandle select;
  StatementHandle exists;
  StatementHandle upsert;
  StatementHandle remove;
  StatementHandle removeAll;
  StatementHandle checkpoint;
};

}  // namespace

struct SqliteStore::Connection : Handles {
  explicit Connection(Handles handles) : Handles(std::move(handles)) {}

  /// Keys already reported as holding a bad value, so a read every frame
  /// logs once.
  std::set<std::string, std::less<>> warnedKeys;

  std::string error() const { return sqlite3_errmsg(db.get()); }

  void warnBadValue(std::string_view key, std::string_view what) {
    if (warnedKeys.contains(key)) return;
    warnedKeys.emplace(key);
    spdlog::warn("Store key '{}' holds {}; using the default instead.", key, what);
  }

  /// Steps the select for `key`; the type tag of the row, or nothing when
  /// the key is absent or its tag is unknown. The caller holds the reset.
  std::optional<ValueType> find(std::string_view key) {
    sqlite3_stmt* s = select.get();
    if (!bindText(s, 1, key)) return std::nullopt;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) {
      spdlog::error("Cannot read store key '{}': {}", key, error());
      return std::nullopt;
    }
    const sqlite3_int64 tag = sqlite3_column_int64(s, 0);
    if (sqlite3_column_type(s, 0) != SQLITE_INTEGER || tag < 1 || tag > 3) {
      warnBadValue(key, "an unknown type tag");
      return std::nullopt;
    }
    return static_cast<ValueType>(tag);
  }

  /// Writes one row; committed when it returns (autocommit).
  template <typename BindValue>
  void write(std::string_view key, ValueType type, BindValue bindValue) {
    sqlite3_stmt* s = upsert.get();
    ResetOnExit reset(s);
    if (!bindText(s, 1, key) || sqlite3_bind_int(s, 2, static_cast<int>(type)) != SQLITE_OK || !bindValue(s, 3)) {
      spdlog::error("Cannot save store key '{}': {}", key, error());
      return;
    }
    if (sqlite3_step(s) != SQLITE_DONE) spdlog::error("Cannot save store key '{}': {}", key, error());
    if (!warnedKeys.empty()) warnedKeys.erase(std::string(key));
  }

  void run(sqlite3_stmt* s, std::string_view what) {
    ResetOnExit reset(s);
    if (sqlite3_step(s) != SQLITE_DONE) spdlog::error("Cannot {} in the store: {}", what, error());
  }
};

namespace {

struct Attempt {
  Handles handles;
  Failure failure = Failure::None;
  std::string reason;
};

class Opener {
public:
  explicit Opener(const fs::path& path) : path_(path) {}

  Attempt attempt() {
    Attempt result;
    if (!openAndCheck(result.handles)) {
      result.failure = failure_;
      result.reason = reason_;
      result.handles = Handles{};
    }
    return result;
  }

private:
  bool fail(Failure failure, std::string reason) {
    failure_ = failure;
    reason_ = std::move(reason);
    return false;
  }
  bool failSqlite(sqlite3* db, int rc) { return fail(classify(rc), db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc)); }

  bool prepare(sqlite3* db, const char* sql, StatementHandle& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc == SQLITE_OK || failSqlite(db, rc);
  }

  /// Runs a one-shot statement, collecting its first column row by row.
  bool query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    StatementHandle statement;
    if (!prepare(db, sql, statement)) return false;
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) rows.push_back(columnText(statement.get(), 0));
    return rc == SQLITE_DONE || failSqlite(db, rc);
  }

  bool exec(sqlite3* db, const char* sql) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK || failSqlite(db, rc);
  }

  bool openAndCheck(Handles& c) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return failSqlite(raw, rc);
    sqlite3* db = c.db.get();
    // Until the file has passed its checks, closing must not fold a log into
    // it: a file that is moved aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 100);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Failure::Unusable, "the file is read-only");

    std::vector<std::string> check;
    if (!query(db, "PRAGMA quick_check", check)) return false;
    if (check.size() != 1 || check.front() != "ok") {
      return fail(Failure::Unusable, "integrity check: " + (check.empty() ? std::string("no answer") : check.front()));
    }
    if (!checkSchema(db)) return false;

    std::vector<std::string> mode;
    if (!query(db, "PRAGMA journal_mode=WAL", mode)) return false;
    if (mode.empty() || mode.front() != "wal") {
      spdlog::warn("The store {} could not switch to WAL mode; writes will be slower.", path_.string());
    }
    // Each commit is written to the log without waiting for the disk: a killed
    // program loses nothing, only a power cut can drop the last writes. No
    // automatic checkpoints: they can stall a frame; checkpoint() runs them.
    if (!exec(db, "PRAGMA synchronous=NORMAL") || !exec(db, "PRAGMA wal_autocheckpoint=0")) return false;
    if (createTable_ && !exec(db, kCreateTable)) return false;

    if (!prepare(db, "SELECT type, value FROM store WHERE key = ?1", c.select) ||
        !prepare(db, "SELECT 1 FROM store WHERE key = ?1", c.exists) ||
        !prepare(db,
                 "INSERT INTO store (key, type, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 c.upsert) ||
        !prepare(db, "DELETE FROM store WHERE key = ?1", c.remove) ||
        !prepare(db, "DELETE FROM store", c.removeAll) ||
        !prepare(db, "PRAGMA wal_checkpoint(PASSIVE)", c.checkpoint)) {
      return false;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
  }

  /// The game's file holds the store's table beside the game's other tables
  /// (the analytics log, "analytics_..."). A file without the store's table
  /// gets it when all it holds is the game's; a file with tables of another
  /// program is not written to.
  bool checkSchema(sqlite3* db) {
    std::vector<std::string> names;
    if (!query(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", names)) return false;
    const bool hasStore = std::find(names.begin(), names.end(), "store") != names.end();
    if (!hasStore) {
      const bool onlyGame = std::all_of(names.begin(), names.end(),
                                        [](const std::string& n) { return n.rfind("analytics_", 0) == 0; });
      if (!onlyGame) return fail(Failure::Unusable, "it holds tables that are not the store's");
      createTable_ = true;
      return true;
    }
    StatementHandle info;
    if (!prepare(db, "PRAGMA table_info(store)", info)) return false;
    std::size_t index = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      if (index >= std::size(kColumns)) return fail(Failure::Unusable, "the store table has extra columns");
      const Column& want = kColumns[index++];
      if (columnText(info.get(), 1) != want.name || columnText(info.get(), 2) != want.type ||
          sqlite3_column_int(info.get(), 3) != want.notNull || sqlite3_column_int(info.get(), 5) != want.primaryKey) {
        return fail(Failure::Unusable, "the store table has other columns");
      }
    }
    if (rc != SQLITE_DONE) return failSqlite(db, rc);
    if (index != std::size(kColumns)) return fail(Failure::Unusable, "the store table lacks columns");
    return true;
  }

  const fs::path& path_;
  Failure failure_ = Failure::None;
  std::string reason_;
  bool createTable_ = false;
};

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& path) {
  Attempt first = Opener(path).attempt();
  if (first.failure == Failure::None) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(path, std::make_unique<Connection>(std::move(first.handles))));
  }
  if (first.failure == Failure::Environment || !pathExists(path)) {
    throw std::runtime_error(fmt::format("cannot open the store {}: {}", path.string(), first.reason));
  }
  const fs::path aside = moveAside(path);
  spdlog::warn("The store {} could not be used ({}); moved it aside to {} and started a fresh store.", path.string(),
               first.reason, aside.string());
  Attempt fresh = Opener(path).attempt();
  if (fresh.failure != Failure::None) {
    throw std::runtime_error(fmt::format("cannot create a fresh store {}: {}", path.string(), fresh.reason));
  }
  return std::unique_ptr<SqliteStore>(new SqliteStore(path, std::make_unique<Connection>(std::move(fresh.handles))));
}

SqliteStore::SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), db_(std::move(connection)) {}

SqliteStore::~SqliteStore() = default;

int SqliteStore::getInt(std::string_view key, int fallback) const {
  sqlite3_stmt* s = db_->select.get();
  ResetOnExit reset(s);
  if (db_->find(key) != ValueType::Int) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(s, 1);
  if (sqlite3_column_type(s, 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
    db_->warnBadValue(key, "a value that is not a 32-bit integer");
    return fallback;
  }
  return static_cast<int>(value);
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
  sqlite3_stmt* s = db_->select.get();
  ResetOnExit reset(s);
  if (db_->find(key) != ValueType::Float) return fallback;
  const double value = sqlite3_column_double(s, 1);
  if (sqlite3_column_type(s, 1) != SQLITE_FLOAT || !std::isfinite(value) || std::fabs(value) > FLT_MAX) {
    db_->warnBadValue(key, "a value that is not a finite float");
    return fallback;
  }
  // Written from a float, so the conversion back is exact.
  return static_cast<float>(value);
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
  sqlite3_stmt* s = db_->select.get();
  ResetOnExit reset(s);
  if (db_->find(key) != ValueType::String) return std::string(fallback);
  if (sqlite3_column_type(s, 1) != SQLITE_TEXT) {
    db_->warnBadValue(key, "a value that is not text");
    return std::string(fallback);
  }
  return columnText(s, 1);
}

void SqliteStore::setInt(std::string_view key, int value) {
  db_->write(key, ValueType::Int, [value](sqlite3_stmt* s, int i) { return sqlite3_bind_int(s, i, value) == SQLITE_OK; });
}

void SqliteStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    spdlog::warn("Store key '{}': refused to save a non-finite float; the old value stays.", key);
    return;
  }
  db_->write(key, ValueType::Float,
             [value](sqlite3_stmt* s, int i) { return sqlite3_bind_double(s, i, static_cast<double>(value)) == SQLITE_OK; });
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  db_->write(key, ValueType::String, [value](sqlite3_stmt* s, int i) { return bindText(s, i, value); });
}

bool SqliteStore::hasKey(std::string_view key) const {
  sqlite3_stmt* s = db_->exists.get();
  ResetOnExit reset(s);
  if (!bindText(s, 1, key)) return false;
  const int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) spdlog::error("Cannot read store key '{}': {}", key, db_->error());
  return rc == SQLITE_ROW;
}

void SqliteStore::deleteKey(std::string_view key) {
  sqlite3_stmt* s = db_->remove.get();
  ResetOnExit reset(s);
  if (!bindText(s, 1, key) || sqlite3_step(s) != SQLITE_DONE) {
    spdlog::error("Cannot delete store key '{}': {}", key, db_->error());
  }
}

void SqliteStore::deleteAll() { db_->run(db_->removeAll.get(), "delete all keys"); }

void SqliteStore::checkpoint() {
  sqlite3_stmt* s = db_->checkpoint.get();
  ResetOnExit reset(s);
  if (sqlite3_step(s) != SQLITE_ROW) {
    spdlog::warn("Store checkpoint failed: {}", db_->error());
    return;
  }
  spdlog::debug("Store checkpoint: {} of {} log frames copied{}", sqlite3_column_int(s, 2), sqlite3_column_int(s, 1),
                sqlite3_column_int(s, 0) != 0 ? " (a reader held the rest)" : "");
}

}  // namespace engine
