#pragma once
// Records a named play event. A failure of the analytics service is logged,
// never passed to the caller.

#include <string>

class CustomAnalytics {
public:
  CustomAnalytics() = delete;
  /// Records `eventName` with every space written as "_".
  static void logDesignEvent(const std::string& eventName);
};
