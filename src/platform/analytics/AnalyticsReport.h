#pragma once
// The listing behind the program's --print-analytics: the events recorded in
// the game's SQLite file, oldest first, one line each:
//   <run>  <UTC time, ISO 8601 to the millisecond>  <name>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"

namespace analytics {

/// Writes the events of `dbFile` (only those of `run` when given) to `out`
/// and returns how many it wrote. A missing file or one with no events
/// writes nothing. Throws AnalyticsError when the file cannot be read.
std::size_t printAnalytics(const std::filesystem::path& dbFile, std::ostream& out,
                           std::optional<std::int64_t> run = std::nullopt);
/// The same listing of events already at hand (a run that kept them in
/// memory).
std::size_t printAnalytics(const std::vector<AnalyticsEvent>& events, std::ostream& out);

}  // namespace analytics
