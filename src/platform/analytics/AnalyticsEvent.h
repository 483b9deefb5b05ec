#pragma once
// One recorded event.

#include <cstdint>
#include <string>

namespace analytics {

struct AnalyticsEvent {
  /// Numbers the program runs that wrote to the same file, from 1.
  std::int64_t run = 0;
  /// Wall-clock seconds since 1970-01-01 UTC when it was recorded.
  double time = 0;
  std::string name;

  friend bool operator==(const AnalyticsEvent&, const AnalyticsEvent&) = default;
};

}  // namespace analytics
