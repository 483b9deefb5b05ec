#pragma once
// What the analytics service raises when an event cannot be recorded: the
// file cannot be written, the name is refused, or a test made it fail. The
// game's facade catches it; nothing else is promised about the event.

#include <stdexcept>
#include <string>

namespace analytics {

class AnalyticsError : public std::runtime_error {
public:
  explicit AnalyticsError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace analytics
