#pragma once
// Events kept in memory only: the default until a file is opened, and what
// tests use.

#include "platform/analytics/AnalyticsLog.h"

namespace analytics {

class MemoryAnalyticsLog final : public AnalyticsLog {
public:
  void append(double time, std::string_view name) override;
  std::vector<AnalyticsEvent> currentRun() const override { return events_; }
  std::int64_t run() const override { return 1; }

private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace analytics
