#pragma once
// The store on disk: one SQLite file in WAL mode. Every set or delete is
// committed before it returns, so killing the game loses nothing already
// written. The WAL is only folded back by checkpoint(), never in the middle
// of a write.
//
// A file that cannot be used (not a database, damaged, or another program's
// tables) is never deleted: it is moved aside to "<name>.corrupt-<date>-<time>"
// together with its -wal/-shm files, a warning names both paths, and a fresh
// store starts at the original path. Before that, a file that cannot be used
// with the write-ahead log beside it is tried without it: a log of another
// database would replay that database's pages into the save. When the file
// alone is usable the log is kept as "<name>-wal.stray-<date>-<time>" (its
// index likewise) and the file is played from.
//
// Everything waiting to be written goes to the file in one transaction, so
// changes made together by setInts() land together or not at all, even when
// a lock kept them back for a while.
//
// A file that is only in the way now is not unusable, and is never moved:
// - held locked by another program: open() waits up to `lockWait` for it,
//   then throws StoreUnavailable, leaving the file as it is;
// - read-only: its values are read, and this run's changes are kept in
//   memory only, with a warning;
// - in a folder that takes no new files (a read-only disk, say): read the
//   same way, through its log when one is there; nothing is moved or made
//   there. With no file, or one that cannot be read so, open() throws
//   StoreUnavailable;
// - a store table with columns of its own beside the store's: the store's
//   columns are read and written; if the table takes no writes, as read-only.
//
// Every value is read once at open and kept in memory, so a read never waits
// for the disk or fails on a lock. A write that finds the file locked by
// another program mid-run is kept, in order, and written at the next write,
// checkpoint() or close; reads see it at once.
//
// Stored values are outside input: a row whose value does not fit its type
// (an int beyond 32 bits, a float beyond float range) reads as the fallback,
// with a warning. Non-finite floats are refused on write, with a warning.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Store.h"
#include "platform/engine/store/StoreUnavailable.h"

namespace engine {

class SqliteStore final : public Store {
public:
  /// How long open() waits for another program's lock on the file, and how
  /// long closing waits to write what a lock kept back.
  static constexpr std::chrono::milliseconds kDefaultLockWait{2000};

  /// Opens or creates the store file at `path`; the directory must exist.
  /// `folderProbe` (default folderWritable) says whether files can be made
  /// beside it. Throws StoreUnavailable when the file is there but locked or
  /// not readable after `lockWait`, or when its folder takes no files and
  /// the file is missing or cannot be read; and std::runtime_error (one-line
  /// message) when no usable store can be made there otherwise.
  /// Answers whether new files can be made in a folder.
  using FolderProbe = std::function<bool(const std::filesystem::path& folder)>;

  static std::unique_ptr<SqliteStore> open(const std::filesystem::path& path,
                                           std::chrono::milliseconds lockWait = kDefaultLockWait,
                                           FolderProbe folderProbe = {});

  /// The probe open() uses by default: access(2) for writing. A folder that
  /// is missing or is no folder counts as writable here: opening then fails
  /// as it would anywhere.
  static bool folderWritable(const std::filesystem::path& folder);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int getInt(std::string_view key, int fallback = 0) const override;
  float getFloat(std::string_view key, float fallback = 0.0f) const override;
  std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setInt(std::string_view key, int value) override;
  void setFloat(std::string_view key, float value) override;
  void setString(std::string_view key, std::string_view value) override;
  void setInts(const std::vector<std::pair<std::string, int>>& values) override;
  bool hasKey(std::string_view key) const override;
  void deleteKey(std::string_view key) override;
  void deleteAll() override;
  /// A passive checkpoint: copies what it can without waiting on readers.
  void checkpoint() override;

  const std::filesystem::path& path() const { return path_; }
  /// True when this run's changes cannot reach the file (it is read-only).
  bool readOnly() const;
  /// Changes a lock kept back that are not on disk yet.
  std::size_t unsavedChanges() const;

private:
  struct Connection;
  SqliteStore(std::filesystem::path path, std::unique_ptr<Connection> connection);

  std::filesystem::path path_;
  std::unique_ptr<Connection> db_;
};

}  // namespace engine
