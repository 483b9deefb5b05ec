/*
 * Turns recorded events into text lines. The file overload reads them all, drops other runs if one
 * is asked for, and passes the rest to the overload that formats and counts, so a failed read
 * throws before anything is printed.
 */
#include "platform/analytics/AnalyticsReport.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "platform/analytics/SqliteAnalyticsLog.h"

namespace analytics {
namespace {

// The file is outside input: a time that is no date prints as "?".
std::string isoTime(double seconds) {
  // Well inside what time_t and gmtime_r handle: years 1 to 9999.
  constexpr double kLimit = 253402300799.0;
  if (!std::isfinite(seconds) || seconds < -kLimit || seconds > kLimit) return "?";
  // Floor, not truncation, keeps the fraction positive before 1970: -0.25 becomes second -1 plus
  // 750 ms.
  const double whole = std::floor(seconds);
  const auto t = static_cast<std::time_t>(whole);
  // For a tiny negative time the subtraction can round to exactly 1.0; the cap then prints 999,
  // not a four-digit 1000.
  const int millis = std::min(999, static_cast<int>((seconds - whole) * 1000.0));
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) return "?";
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec, millis);
}

}  // namespace

std::size_t printAnalytics(const std::filesystem::path& dbFile, std::ostream& out, std::optional<std::int64_t> run) {
  std::vector<AnalyticsEvent> events = SqliteAnalyticsLog::readAll(dbFile);
  if (run) std::erase_if(events, [&](const AnalyticsEvent& e) { return e.run != *run; });
  return printAnalytics(events, out);
}

std::size_t printAnalytics(const std::vector<AnalyticsEvent>& events, std::ostream& out) {
  for (const AnalyticsEvent& e : events) out << fmt::format("{}  {}  {}\n", e.run, isoTime(e.time), e.name);
  out.flush();
  return events.size();
}

}  // namespace analytics
