/*
 * Sets up the process-wide spdlog logger and keeps recent messages in memory for later queries.
 * Both init functions turn the level name into an spdlog level and pass their sinks to install(),
 * which adds the shared capture sink and replaces the default logger. The query functions read
 * that capture sink, so they see only messages that passed the logger's level.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log {
namespace {

// Keeps the last messages in memory so that tests (and the guard's own tests)
// can see what was logged.
class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
  std::vector<std::string> lines() {
    // base_sink holds this same mutex while it calls sink_it_(), so the copy is never taken
    // halfway through a message.
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  void clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    lines_.emplace_back(msg.payload.data(), msg.payload.size());
    // Trims in batches, not once per message: the 4097th line drops the oldest 2048 and leaves
    // 2049.
    if (lines_.size() > kKeep) lines_.erase(lines_.begin(), lines_.begin() + kKeep / 2);
  }
  void flush_() override {}

private:
  static constexpr std::size_t kKeep = 4096;
  std::vector<std::string> lines_;
};

// One sink for the whole process, so captured lines outlast a second init.
std::shared_ptr<CaptureSink>& capture() {
  static auto sink = std::make_shared<CaptureSink>();
  return sink;
}

void install(std::vector<spdlog::sink_ptr> sinks, spdlog::level::level_enum level) {
  sinks.push_back(capture());
  auto logger = std::make_shared<spdlog::logger>("stunt-drive", sinks.begin(), sinks.end());
  logger->set_level(level);
  // Messages below warn may stay buffered for a while before they reach the file.
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  spdlog::set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  // The capture sink keeps only the message text.
  capture()->set_pattern("%v");
}

}  // namespace

// Matches exactly and in lower case; on an unknown name out is left untouched, which lets callers
// preset a default.
bool parseLevel(std::string_view name, spdlog::level::level_enum& out) {
  static const std::pair<std::string_view, spdlog::level::level_enum> names[] = {
      {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},   {"info", spdlog::level::info},
      {"warn", spdlog::level::warn},   {"error", spdlog::level::err},     {"critical", spdlog::level::critical},
      {"off", spdlog::level::off}};
  for (const auto& [n, l] : names) {
    if (n == name) {
      out = l;
      return true;
    }
  }
  return false;
}

void init(const std::filesystem::path& dataDir, std::string_view level) {
  spdlog::level::level_enum l = spdlog::level::info;
  parseLevel(level, l);
  auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  const std::filesystem::path path = dataDir / "stunt-drive.log";
  try {
    // The file sink is built before install() runs, so a failed open throws with no logger
    // replaced yet. The true empties the log of an earlier run.
    install({console, std::make_shared<spdlog::sinks::basic_file_sink_mt>(path.string(), true)}, l);
  } catch (const spdlog::spdlog_ex& e) {
    // A log is no reason to refuse to play: standard error still has it.
    install({console}, l);
    spdlog::warn("Cannot open the log file {} ({}); logging to standard error only", path.string(), e.what());
  }
}

void initConsoleOnly(std::string_view level) {
  spdlog::level::level_enum l = spdlog::level::info;
  parseLevel(level, l);
  install({std::make_shared<spdlog::sinks::stderr_color_sink_mt>()}, l);
}

std::vector<std::string> recentLines() { return capture()->lines(); }
void clearRecentLines() { capture()->clear(); }

// Looks for text within single captured lines; a message already trimmed away is not found.
bool recentlyLogged(std::string_view text) {
  const auto lines = recentLines();
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace engine::log
