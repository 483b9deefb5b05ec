/*
 * Sends play events to the analytics service; the service lookup and the call both sit inside the
 * try, so a standard exception from either ends as a warning.
 */
#include "game/services/CustomAnalytics.h"

#include <algorithm>
#include <exception>

#include <spdlog/spdlog.h>

#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  try {
    std::string name = eventName;
    // "Level 3 Start" is recorded as "Level_3_Start".
    std::replace(name.begin(), name.end(), ' ', '_');
    engine::Engine::current().service<analytics::AnalyticsService>().recordEvent(name);
    spdlog::info("Analytics: {}", name);
  } catch (const std::exception& e) {
    spdlog::warn("Analytics: Error in Analytics: {}", e.what());
  }
}
