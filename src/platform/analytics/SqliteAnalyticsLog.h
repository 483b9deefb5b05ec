#pragma once
// Events appended to the table "analytics_events" of an SQLite file, the
// game's store file in practice: (id, run, time, name), one row per event,
// each committed before append returns. The connection is its own, in WAL
// mode with automatic checkpoints off, so it shares the file with the store
// and leaves checkpoints to the store's scene-load checkpoint.
//
// Each open starts a new run, numbered one past the highest run in the file.

#include <filesystem>
#include <memory>

#include "platform/analytics/AnalyticsLog.h"

namespace analytics {

class SqliteAnalyticsLog final : public AnalyticsLog {
public:
  /// Opens or creates the table in `file` (the directory must exist).
  /// Throws AnalyticsError with a one-line reason when it cannot.
  static std::unique_ptr<SqliteAnalyticsLog> open(const std::filesystem::path& file);
  /// Every event in `file`, oldest first, read without writing anything. A
  /// missing file or a file with no events table gives none; a file that
  /// cannot be read throws AnalyticsError.
  static std::vector<AnalyticsEvent> readAll(const std::filesystem::path& file);

  ~SqliteAnalyticsLog() override;
  SqliteAnalyticsLog(const SqliteAnalyticsLog&) = delete;
  SqliteAnalyticsLog& operator=(const SqliteAnalyticsLog&) = delete;

  void append(double time, std::string_view name) override;
  std::vector<AnalyticsEvent> currentRun() const override;
  std::int64_t run() const override { return run_; }

private:
  struct Connection;
  SqliteAnalyticsLog(std::unique_ptr<Connection> connection, std::int64_t run);

  std::unique_ptr<Connection> db_;
  std::int64_t run_;
};

}  // namespace analytics
