#pragma once
// The analytics service: records play events by name, without parameters.
// One per engine: engine.service<analytics::AnalyticsService>().
//
// It starts out keeping events in memory; open() sends them to the game's
// SQLite file from then on. recordEvent() raises AnalyticsError when an event
// cannot be recorded (the caller decides what a lost event means), and never
// records half an event.
//
// Every name passed to recordEvent() is kept in calls(), recorded or not, for
// tests. failWith() makes every later recordEvent() raise, to test callers.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsLog.h"
#include "platform/engine/Engine.h"

namespace analytics {

class AnalyticsService final : public engine::EngineService {
public:
  explicit AnalyticsService(engine::Engine& engine);
  ~AnalyticsService() override;

  /// Records into the table of `dbFile` from now on, as a new run. Throws
  /// AnalyticsError when the file cannot be used; the service then keeps
  /// recording where it did before.
  void open(const std::filesystem::path& dbFile);
  /// Records in memory from now on (the starting state).
  void useMemory();
  /// The file events go to, or none while they stay in memory.
  const std::optional<std::filesystem::path>& file() const { return file_; }

  /// Appends (now, name). Throws AnalyticsError for an empty name, a write
  /// that fails, or while failWith() is in force.
  void recordEvent(std::string_view name);

  /// The events recorded in this run, oldest first.
  std::vector<AnalyticsEvent> events() const;
  /// The number of this run in the file (1 in memory).
  std::int64_t run() const;
  /// Every name passed to recordEvent(), in order, whatever came of it.
  const std::vector<std::string>& calls() const { return calls_; }

  /// Every later recordEvent() raises AnalyticsError(reason) until
  /// stopFailing().
  void failWith(std::string reason);
  void stopFailing();

private:
  std::unique_ptr<AnalyticsLog> log_;
  std::optional<std::filesystem::path> file_;
  std::vector<std::string> calls_;
  std::optional<std::string> failure_;
};

}  // namespace analytics
