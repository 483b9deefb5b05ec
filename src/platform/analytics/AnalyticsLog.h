#pragma once
// Where the analytics service appends its events: a table in the game's
// SQLite file, or memory for tests.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace analytics {

class AnalyticsLog {
public:
  virtual ~AnalyticsLog() = default;

  /// Appends one event of the current run; committed when it returns.
  /// Throws AnalyticsError when it cannot be written.
  virtual void append(double time, std::string_view name) = 0;
  /// The events of the current run, oldest first.
  virtual std::vector<AnalyticsEvent> currentRun() const = 0;
  virtual std::int64_t run() const = 0;
};

}  // namespace analytics
