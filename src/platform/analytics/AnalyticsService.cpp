/*
 * Stamps named events with the wall-clock time and hands them to the current log, which is either
 * in memory or in a SQLite file. Switching logs replaces the old one and carries no events over,
 * so the events and run number reported are those of the new log.
 */
#include "platform/analytics/AnalyticsService.h"

#include <chrono>

#include <spdlog/spdlog.h>

#include "platform/analytics/AnalyticsError.h"
#include "platform/analytics/MemoryAnalyticsLog.h"
#include "platform/analytics/SqliteAnalyticsLog.h"

namespace analytics {
namespace {

// The system clock can be set back, so these times do not prove the order of events.
double wallClockSeconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

AnalyticsService::AnalyticsService(engine::Engine&) : log_(std::make_unique<MemoryAnalyticsLog>()) {}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::open(const std::filesystem::path& dbFile) {
  log_ = SqliteAnalyticsLog::open(dbFile);  // throws before anything changes
  file_ = dbFile;
  spdlog::info("Analytics: recording run {} in {}", log_->run(), dbFile.string());
}

void AnalyticsService::useMemory() {
  log_ = std::make_unique<MemoryAnalyticsLog>();
  file_.reset();
}

// The name is noted before any check, so refused and failed events also appear in calls(). A
// forced failure is tested first and wins over an empty name.
void AnalyticsService::recordEvent(std::string_view name) {
  calls_.emplace_back(name);
  if (failure_) throw AnalyticsError(*failure_);
  if (name.empty()) throw AnalyticsError("analytics: an event needs a name");
  log_->append(wallClockSeconds(), name);
}

std::vector<AnalyticsEvent> AnalyticsService::events() const { return log_->currentRun(); }

std::int64_t AnalyticsService::run() const { return log_->run(); }

void AnalyticsService::failWith(std::string reason) { failure_ = std::move(reason); }

void AnalyticsService::stopFailing() { failure_.reset(); }

}  // namespace analytics
