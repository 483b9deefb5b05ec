#pragma once
// The debug log: spdlog's default logger, writing to the console and to
// stunt-drive.log in the data directory. Game code logs with spdlog::info(...)
// or the short helpers below. Tests can capture the recent lines.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine::log {

/// Console + file logger at the given level ("trace" ... "off"). A log file
/// that cannot be opened (a read-only folder, a folder of that name) leaves
/// the console only, with one warning saying so.
void init(const std::filesystem::path& dataDir, std::string_view level);
/// Console only (and capture); used before the data directory is known, and by tests.
void initConsoleOnly(std::string_view level = "info");
/// Parses a level name; returns false for an unknown one.
bool parseLevel(std::string_view name, spdlog::level::level_enum& out);

/// The most recent formatted messages (without time stamps), oldest first.
std::vector<std::string> recentLines();
void clearRecentLines();
/// True when a recent message contains `text`.
bool recentlyLogged(std::string_view text);

}  // namespace engine::log
