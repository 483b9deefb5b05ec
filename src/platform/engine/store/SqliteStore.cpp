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
#include <unistd.h>
#include <cctype>
#include <map>
#include <optional>
#include <thread>
#include <vector>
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
    case SQLITE_PROTOCOL:  // the log's locks kept changing hands
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
    case SQLITE_PERM:      // not ours to read: the file itself is fine
    case SQLITE_CANTOPEN:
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

/// Sets the write-ahead log and its index aside as "<name>-wal.stray-<stamp>"
/// (and "-shm.stray-..."), keeping them. Returns where the log went, or
/// nothing when it could not be moved (then nothing was).
std::optional<fs::path> setLogAside(const fs::path& path) {
  const std::string stamp = timeStamp();
  const fs::path wal = withSuffix(path, "-wal");
  const fs::path shm = withSuffix(path, "-shm");
  for (int n = 1; n < 1000; ++n) {
    const std::string suffix = n == 1 ? fmt::format(".stray-{}", stamp) : fmt::format(".stray-{}-{}", stamp, n);
    const fs::path walAside = withSuffix(wal, suffix);
    const fs::path shmAside = withSuffix(shm, suffix);
    if (pathExists(walAside) || pathExists(shmAside)) continue;
    std::error_code ec;
    if (!renameNoReplace(wal, walAside, ec)) {
      if (ec == std::errc::file_exists) continue;
      return std::nullopt;
    }
    // The index describes the log it came with; a new one is built.
    if (pathExists(shm) && !renameNoReplace(shm, shmAside, ec)) {
      renameNoReplace(walAside, wal, ec);
      return std::nullopt;
    }
    return walAside;
  }
  return std::nullopt;
}

/// Puts a log set aside by setLogAside back where it was.
void putLogBack(const fs::path& path, const fs::path& walAside) {
  std::error_code ec;
  renameNoReplace(walAside, withSuffix(path, "-wal"), ec);
  fs::path shmAside = withSuffix(path, "-shm");
  shmAside += walAside.string().substr(withSuffix(path, "-wal").string().size());
  if (pathExists(shmAside)) renameNoReplace(shmAside, withSuffix(path, "-shm"), ec);
}

bool lockedOut(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_PROTOCOL;
}

/// One row as the file holds it, types and all: it is checked when read, as
/// the file is outside input.
struct Row {
  int tagType = SQLITE_NULL;
  sqlite3_int64 tag = 0;
  int valueType = SQLITE_NULL;
  sqlite3_int64 integer = 0;
  double real = 0.0;
  std::string text;
};

/// A change not yet on disk. An empty key with `all` is a delete of every key.
struct Change {
  std::string key;
  std::optional<Row> row;  ///< nothing: the key is deleted
  bool all = false;
};

/// The open file and the statements kept for reuse. The handle is declared
/// first so that it closes after every statement is finalized.
struct Handles {
  DbHandle db;
  StatementHandle upsert;
  StatementHandle remove;
  StatementHandle removeAll;
  StatementHandle checkpoint;
  std::map<std::string, Row, std::less<>> rows;
  /// Why changes cannot reach the file; empty when they can.
  std::string readOnlyReason;
};

}  // namespace

struct SqliteStore::Connection : Handles {
  Connection(Handles handles, fs::path file) : Handles(std::move(handles)), path(std::move(file)) {}

  fs::path path;
  /// Keys already reported as holding a bad value, so a read every frame
  /// logs once.
  std::set<std::string, std::less<>> warnedKeys;
  /// Changes a lock kept back, oldest first; at most one per key.
  std::vector<Change> unsaved;
  bool lockReported = false;
  bool readOnlyReported = false;

  std::string error() const { return sqlite3_errmsg(db.get()); }

  void warnBadValue(std::string_view key, std::string_view what) {
    if (warnedKeys.contains(key)) return;
    warnedKeys.emplace(key);
    spdlog::warn("Store key '{}' holds {}; using the default instead.", key, what);
  }

  /// The row of `key` with a known type tag, or nothing.
  const Row* find(std::string_view key) {
    const auto it = rows.find(key);
    if (it == rows.end()) return nullptr;
    const Row& row = it->second;
    if (row.tagType != SQLITE_INTEGER || row.tag < 1 || row.tag > 3) {
      warnBadValue(key, "an unknown type tag");
      return nullptr;
    }
    return &row;
  }

  /// Applies a change to what reads see, then to the file.
  void change(Change c) {
    std::vector<Change> one;
    one.push_back(std::move(c));
    changeTogether(std::move(one));
  }

  /// Applies changes to what reads see, then writes them to the file in one
  /// transaction: a kill leaves all of them on disk or none.
  void changeTogether(std::vector<Change> changes) {
    for (const Change& c : changes) {
      if (c.all) {
        rows.clear();
      } else if (c.row) {
        rows.insert_or_assign(c.key, *c.row);
      } else {
        rows.erase(c.key);
      }
      if (!warnedKeys.empty()) c.all ? warnedKeys.clear() : static_cast<void>(warnedKeys.erase(c.key));
    }
    if (!readOnlyReason.empty()) {
      if (!readOnlyReported) {
        spdlog::warn("The store {} takes no changes ({}): this run's changes are kept in memory only.", path.string(),
                     readOnlyReason);
        readOnlyReported = true;
      }
      return;
    }
    // A later change of a key replaces an earlier one still waiting, and a
    // delete of everything replaces them all. Whatever waits is written in
    // one transaction, so dropping a replaced change never splits a group.
    for (Change& c : changes) {
      if (c.all) {
        unsaved.clear();
      } else {
        std::erase_if(unsaved, [&](const Change& u) { return !u.all && u.key == c.key; });
      }
      unsaved.push_back(std::move(c));
    }
    save();
  }

  /// Writes every waiting change in one transaction. At a lock nothing is
  /// written and everything is kept for the next try.
  void save() {
    if (unsaved.empty()) return;
    sqlite3* connection = db.get();
    const auto keepAll = [&] {
      if (!lockReported) {
        spdlog::warn("The store {} is locked by another program ({}); changes are kept until it is free.",
                     path.string(), error());
        lockReported = true;
      }
    };
    if (const int rc = sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      if (lockedOut(rc) || classify(rc) == Failure::Environment) return keepAll();
      spdlog::error("Cannot save the store {}: {}", path.string(), error());
      return;
    }
    const auto rollBack = [&] {
      if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
    };
    for (std::size_t i = 0; i < unsaved.size(); ++i) {
      const int rc = write(unsaved[i]);
      if (rc == SQLITE_DONE) continue;
      if (lockedOut(rc) || classify(rc) == Failure::Environment || sqlite3_get_autocommit(connection)) {
        // The file is in the way (or SQLite gave the transaction up): keep it all.
        rollBack();
        return keepAll();
      }
      // This change alone cannot be stored (too long a key, say); the rest can.
      spdlog::error("Cannot save store key '{}': {}", unsaved[i].all ? std::string("(all)") : unsaved[i].key, error());
    }
    if (const int rc = sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
      rollBack();
      if (lockedOut(rc) || classify(rc) == Failure::Environment) return keepAll();
      spdlog::error("Cannot save the store {}: {}", path.string(), error());
      return;
    }
    unsaved.clear();
    if (lockReported) {
      spdlog::info("The store {} is free again; every kept change is saved.", path.string());
      lockReported = false;
    }
  }

  int write(const Change& c) {
    sqlite3_stmt* s = c.all ? removeAll.get() : c.row ? upsert.get() : remove.get();
    ResetOnExit reset(s);
    if (!c.all) {
      if (!bindText(s, 1, c.key)) return SQLITE_TOOBIG;
      if (c.row) {
        const Row& r = *c.row;
        int rc = sqlite3_bind_int64(s, 2, r.tag);
        if (rc == SQLITE_OK) {
          switch (r.valueType) {
            case SQLITE_INTEGER: rc = sqlite3_bind_int64(s, 3, r.integer); break;
            case SQLITE_FLOAT: rc = sqlite3_bind_double(s, 3, r.real); break;
            default: rc = bindText(s, 3, r.text) ? SQLITE_OK : SQLITE_TOOBIG; break;
          }
        }
        if (rc != SQLITE_OK) return rc;
      }
    }
    return sqlite3_step(s);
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
  /// `folderReadOnly`: nothing can be created beside the file, not even the
  /// log's index, so the file is opened for reading only.
  explicit Opener(const fs::path& path, bool folderReadOnly = false) : path_(path), folderReadOnly_(folderReadOnly) {}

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
    const int rc = folderReadOnly_
                       ? sqlite3_open_v2(readOnlyUri().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
                       : sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    c.db.reset(raw);
    if (rc != SQLITE_OK) return failSqlite(raw, rc);
    sqlite3* db = c.db.get();
    // Until the file has passed its checks, closing must not fold a log into
    // it: a file that is moved aside keeps the bytes it had.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 100);
    // A read-only file still holds the player's progress: read it, write nothing.
    if (folderReadOnly_) {
      c.readOnlyReason = "its folder is read-only";
    } else if (sqlite3_db_readonly(db, "main") == 1) {
      c.readOnlyReason = "the file is read-only";
    }
    const bool writable = c.readOnlyReason.empty();

    std::vector<std::string> check;
    if (!query(db, "PRAGMA quick_check", check)) return false;
    if (check.size() != 1 || check.front() != "ok") {
      return fail(Failure::Unusable, "integrity check: " + (check.empty() ? std::string("no answer") : check.front()));
    }
    if (!checkSchema(db)) return false;

    if (writable) {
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
      if (!prepareWrites(db, c)) return false;
    }
    if ((hasTable_ || (createTable_ && writable)) && !loadRows(db, c)) return false;
    // During the run a lock is never waited for: the change is kept instead.
    sqlite3_busy_timeout(db, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return true;
  }

  /// The write statements. A store table that refuses them (a column of its
  /// own that needs a value, a key that is not unique) is still read.
  bool prepareWrites(sqlite3* db, Handles& c) {
    const std::pair<const char*, StatementHandle*> statements[] = {
        {"INSERT INTO store (key, type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &c.upsert},
        {"DELETE FROM store WHERE key = ?1", &c.remove},
        {"DELETE FROM store", &c.removeAll},
        {"PRAGMA wal_checkpoint(PASSIVE)", &c.checkpoint}};
    for (const auto& [sql, out] : statements) {
      sqlite3_stmt* raw = nullptr;
      const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      out->reset(raw);
      if (rc == SQLITE_OK) continue;
      if (lockedOut(rc) || classify(rc) == Failure::Environment) return failSqlite(db, rc);
      c.readOnlyReason = std::string("the store table takes no writes: ") + sqlite3_errmsg(db);
      c.upsert.reset();
      c.remove.reset();
      c.removeAll.reset();
      return true;
    }
    if (!extraRequired_.empty()) {
      c.upsert.reset();
      c.remove.reset();
      c.removeAll.reset();
      c.readOnlyReason = "the store table's column " + extraRequired_ + " needs a value the game does not have";
    }
    return true;
  }

  bool loadRows(sqlite3* db, Handles& c) {
    StatementHandle all;
    if (!prepare(db, "SELECT key, type, value FROM store", all)) return false;
    sqlite3_stmt* s = all.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      Row row;
      row.tagType = sqlite3_column_type(s, 1);
      row.tag = sqlite3_column_int64(s, 1);
      row.valueType = sqlite3_column_type(s, 2);
      if (row.valueType == SQLITE_INTEGER) row.integer = sqlite3_column_int64(s, 2);
      if (row.valueType == SQLITE_FLOAT) row.real = sqlite3_column_double(s, 2);
      if (row.valueType == SQLITE_TEXT) row.text = columnText(s, 2);
      c.rows.insert_or_assign(columnText(s, 0), std::move(row));
    }
    return rc == SQLITE_DONE || failSqlite(db, rc);
  }

  /// The game's file holds the store's table beside the game's other tables
  /// (the analytics log, "analytics_..."). A file without the store's table
  /// gets it when all it holds is the game's; a file with tables of another
  /// program is not written to. The store's table may carry columns of its
  /// own beside the store's three.
  bool checkSchema(sqlite3* db) {
    std::vector<std::string> names;
    if (!query(db, "SELECT name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", names)) return false;
    hasTable_ = std::find(names.begin(), names.end(), "store") != names.end();
    if (!hasTable_) {
      const bool onlyGame = std::all_of(names.begin(), names.end(),
                                        [](const std::string& n) { return n.rfind("analytics_", 0) == 0; });
      if (!onlyGame) return fail(Failure::Unusable, "it holds tables that are not the store's");
      createTable_ = true;
      return true;
    }
    StatementHandle info;
    if (!prepare(db, "PRAGMA table_info(store)", info)) return false;
    std::size_t found = 0;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
      const std::string name = columnText(info.get(), 1);
      const auto want = std::find_if(std::begin(kColumns), std::end(kColumns),
                                     [&](const Column& c) { return c.name == name; });
      if (want == std::end(kColumns)) {
        // Another column: harmless unless a write must fill it.
        if (sqlite3_column_int(info.get(), 3) != 0 && sqlite3_column_type(info.get(), 4) == SQLITE_NULL) extraRequired_ = name;
        continue;
      }
      if (columnText(info.get(), 2) != want->type || sqlite3_column_int(info.get(), 3) != want->notNull ||
          sqlite3_column_int(info.get(), 5) != want->primaryKey) {
        return fail(Failure::Unusable, "the store table's column " + name + " is of another kind");
      }
      ++found;
    }
    if (rc != SQLITE_DONE) return failSqlite(db, rc);
    if (found != std::size(kColumns)) return fail(Failure::Unusable, "the store table lacks columns");
    return true;
  }

  /// The file as a read-only URI. With no log beside it the file is all
  /// there is and is read as it stands ("immutable": SQLite then needs no
  /// index file); with a log, SQLite reads through it, using its index.
  std::string readOnlyUri() const {
    std::string uri = "file:";
    for (const unsigned char ch : path_.string()) {
      if (std::isalnum(ch) || std::string_view("/-_.~").find(static_cast<char>(ch)) != std::string_view::npos) {
        uri.push_back(static_cast<char>(ch));
      } else {
        uri += fmt::format("%{:02X}", ch);
      }
    }
    uri += "?mode=ro";
    if (!pathExists(withSuffix(path_, "-wal"))) uri += "&immutable=1";
    return uri;
  }

  const fs::path& path_;
  bool folderReadOnly_ = false;
  Failure failure_ = Failure::None;
  std::string reason_;
  bool hasTable_ = false;
  bool createTable_ = false;
  std::string extraRequired_;  ///< an extra column that must be given a value
};

}  // namespace

bool SqliteStore::folderWritable(const std::filesystem::path& folder) {
  const fs::path dir = folder.empty() ? fs::path(".") : folder;
  if (::access(dir.c_str(), W_OK) == 0) return true;
  // A folder that is not there, or not a folder, is no read-only save.
  return errno != EROFS && errno != EACCES && errno != EPERM;
}

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& path, std::chrono::milliseconds lockWait,
                                               FolderProbe folderProbe) {
  const auto make = [&](Attempt& a) {
    auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, std::make_unique<Connection>(std::move(a.handles), path)));
    if (store->readOnly()) {
      spdlog::warn("The store {} takes no changes ({}); its values are read and this run's changes are kept in memory only.",
                   path.string(), store->db_->readOnlyReason);
      store->db_->readOnlyReported = true;
    }
    return store;
  };
  if (!(folderProbe ? folderProbe : folderWritable)(path.parent_path())) {
    // Nothing can be made or moved here: the save is read as it is, or the
    // run keeps its progress in memory.
    if (!pathExists(path)) {
      throw StoreUnavailable(fmt::format("cannot create the store {}: its folder is read-only", path.string()));
    }
    Attempt readOnly = Opener(path, true).attempt();
    if (readOnly.failure != Failure::None) {
      throw StoreUnavailable(
          fmt::format("cannot read the store {} in its read-only folder ({}); the file is left as it is", path.string(),
                      readOnly.reason));
    }
    return make(readOnly);
  }
  // Another program's lock is waited out for a while; each attempt starts
  // over, as the file may have changed meanwhile.
  const auto giveUp = std::chrono::steady_clock::now() + lockWait;
  Attempt first = Opener(path).attempt();
  while (first.failure == Failure::Environment && pathExists(path) && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    first = Opener(path).attempt();
  }
  if (first.failure == Failure::None) return make(first);
  if (first.failure == Failure::Environment && pathExists(path)) {
    throw StoreUnavailable(fmt::format("cannot use the store {} ({}) after waiting {:.1f} s; the file is left as it is",
                                       path.string(), first.reason, static_cast<double>(lockWait.count()) / 1000.0));
  }
  if (first.failure == Failure::Environment || !pathExists(path)) {
    throw std::runtime_error(fmt::format("cannot open the store {}: {}", path.string(), first.reason));
  }
  // A log beside the file may be what is wrong, not the file: one left by
  // another database (a backup restored over the file, say) replays that
  // database's pages into it. The file alone is tried before it is given up,
  // and the log is kept aside either way.
  if (pathExists(withSuffix(path, "-wal"))) {
    if (const std::optional<fs::path> logAside = setLogAside(path)) {
      Attempt alone = Opener(path).attempt();
      if (alone.failure == Failure::None) {
        spdlog::warn("The store {} could not be used with the write-ahead log beside it ({}); the file alone could. "
                     "Set the log aside as {} and kept playing from the file.",
                     path.string(), first.reason, logAside->string());
        return make(alone);
      }
      // Neither way: the log goes aside with its file, as it came.
      putLogBack(path, *logAside);
    }
  }
  const fs::path aside = moveAside(path);
  spdlog::warn("The store {} could not be used ({}); moved it aside to {} and started a fresh store.", path.string(),
               first.reason, aside.string());
  Attempt fresh = Opener(path).attempt();
  if (fresh.failure != Failure::None) {
    throw std::runtime_error(fmt::format("cannot create a fresh store {}: {}", path.string(), fresh.reason));
  }
  return make(fresh);
}

SqliteStore::SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), db_(std::move(connection)) {}

SqliteStore::~SqliteStore() {
  if (db_->unsaved.empty()) return;
  // The last chance for what a lock kept back: wait for it a while.
  sqlite3_busy_timeout(db_->db.get(), static_cast<int>(kDefaultLockWait.count()));
  db_->save();
  if (db_->unsaved.empty()) return;
  std::string keys;
  for (const Change& c : db_->unsaved) keys += (keys.empty() ? "" : ", ") + (c.all ? std::string("(delete all)") : c.key);
  spdlog::error("The store {} stayed locked; these changes are not saved: {}", path_.string(), keys);
}

bool SqliteStore::readOnly() const { return !db_->readOnlyReason.empty(); }
std::size_t SqliteStore::unsavedChanges() const { return db_->unsaved.size(); }

namespace {

Row intRow(int value) {
  Row r;
  r.tagType = SQLITE_INTEGER;
  r.tag = static_cast<int>(ValueType::Int);
  r.valueType = SQLITE_INTEGER;
  r.integer = value;
  return r;
}

}  // namespace

int SqliteStore::getInt(std::string_view key, int fallback) const {
  const Row* row = db_->find(key);
  if (!row || row->tag != static_cast<int>(ValueType::Int)) return fallback;
  if (row->valueType != SQLITE_INTEGER || row->integer < INT_MIN || row->integer > INT_MAX) {
    db_->warnBadValue(key, "a value that is not a 32-bit integer");
    return fallback;
  }
  return static_cast<int>(row->integer);
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
  const Row* row = db_->find(key);
  if (!row || row->tag != static_cast<int>(ValueType::Float)) return fallback;
  if (row->valueType != SQLITE_FLOAT || !std::isfinite(row->real) || std::fabs(row->real) > FLT_MAX) {
    db_->warnBadValue(key, "a value that is not a finite float");
    return fallback;
  }
  // Written from a float, so the conversion back is exact.
  return static_cast<float>(row->real);
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
  const Row* row = db_->find(key);
  if (!row || row->tag != static_cast<int>(ValueType::String)) return std::string(fallback);
  if (row->valueType != SQLITE_TEXT) {
    db_->warnBadValue(key, "a value that is not text");
    return std::string(fallback);
  }
  return row->text;
}

void SqliteStore::setInt(std::string_view key, int value) { db_->change({std::string(key), intRow(value), false}); }

void SqliteStore::setInts(const std::vector<std::pair<std::string, int>>& values) {
  std::vector<Change> changes;
  changes.reserve(values.size());
  for (const auto& [key, value] : values) changes.push_back({key, intRow(value), false});
  db_->changeTogether(std::move(changes));
}

void SqliteStore::setFloat(std::string_view key, float value) {
  if (!std::isfinite(value)) {
    spdlog::warn("Store key '{}': refused to save a non-finite float; the old value stays.", key);
    return;
  }
  Row r;
  r.tagType = SQLITE_INTEGER;
  r.tag = static_cast<int>(ValueType::Float);
  r.valueType = SQLITE_FLOAT;
  r.real = static_cast<double>(value);
  db_->change({std::string(key), r, false});
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  if (key.size() > static_cast<std::size_t>(INT_MAX) || value.size() > static_cast<std::size_t>(INT_MAX)) {
    spdlog::error("Cannot save store key '{}': too long", key.substr(0, 64));
    return;
  }
  Row r;
  r.tagType = SQLITE_INTEGER;
  r.tag = static_cast<int>(ValueType::String);
  r.valueType = SQLITE_TEXT;
  r.text = std::string(value);
  db_->change({std::string(key), r, false});
}

bool SqliteStore::hasKey(std::string_view key) const { return db_->rows.find(key) != db_->rows.end(); }

void SqliteStore::deleteKey(std::string_view key) { db_->change({std::string(key), std::nullopt, false}); }

void SqliteStore::deleteAll() { db_->change({std::string(), std::nullopt, true}); }

void SqliteStore::checkpoint() {
  db_->save();
  sqlite3_stmt* s = db_->checkpoint.get();
  if (!s) return;
  ResetOnExit reset(s);
  if (sqlite3_step(s) != SQLITE_ROW) {
    spdlog::warn("Store checkpoint failed: {}", db_->error());
    return;
  }
  spdlog::debug("Store checkpoint: {} of {} log frames copied{}", sqlite3_column_int(s, 2), sqlite3_column_int(s, 1),
                sqlite3_column_int(s, 0) != 0 ? " (a reader held the rest)" : "");
}

}  // namespace engine
