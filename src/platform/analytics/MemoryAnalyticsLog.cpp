/*
 * Keeps events in a vector, in the order they are appended.
 */
#include "platform/analytics/MemoryAnalyticsLog.h"

#include <string>

namespace analytics {

// The name is copied, since the view may not outlive the call.
void MemoryAnalyticsLog::append(double time, std::string_view name) {
  events_.push_back(AnalyticsEvent{run(), time, std::string(name)});
}

}  // namespace analytics
