/*
 * Keeps the fastest completed run of each level as a stored time plus a recording file. offer()
 * compares a run with the stored time and with one still being written, hands the file to the
 * RecordingWriter, and stores the time in its callback. bestRun() serves the recording from memory
 * or reads it from disk, and may correct the stored time from it. Times pass plausible() before
 * they are compared or stored.
 */
#include "game/replay/BestTimes.h"

#include <cmath>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/gameplay/Medal.h"
#include "game/replay/RecordingWriter.h"
#include "game/replay/ReplayFile.h"
#include "game/state/LevelRecords.h"

namespace replay {
namespace {

/// No level's clock runs this long: a stored time past it is damage.
constexpr float kLongestRun = 24 * 3600;

bool plausible(float seconds) { return std::isfinite(seconds) && seconds > 0 && seconds < kLongestRun; }

}  // namespace

std::string BestTimes::key(int mode, int level) { return LevelRecords::bestRunTimeKey(mode, level); }

void BestTimes::forget(int mode, int level) {
  engine_.store().deleteKey(key(mode, level));
  runs_.erase({mode, level});
  writing_.erase({mode, level});
  // With no folder there is no file to look for, so only the time and the entries in memory go.
  // Removing a file that is not there sets no error and logs nothing.
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove(file(mode, level), ec);
  if (ec) spdlog::warn("Best run of mode {} level {} not removed: {}", mode, level, ec.message());
}

std::filesystem::path BestTimes::file(int mode, int level) const {
  return folder / fmt::format("best_{}_{}.bin", mode, level);
}

std::optional<float> BestTimes::best(int mode, int level) const {
  const std::string k = key(mode, level);
  if (!engine_.store().hasKey(k)) return std::nullopt;
  const float seconds = engine_.store().getFloat(k, -1.0f);
  if (!plausible(seconds)) {
    spdlog::warn("Best time {} holds {}, which is no time; ignored", k, seconds);
    return std::nullopt;
  }
  return seconds;
}

bool BestTimes::offer(std::shared_ptr<const RunRecording> run) {
  if (!run || run->outcome != RunOutcome::Completed || !plausible(run->runSeconds)) return false;
  const std::pair<int, int> level{run->mode, run->level};
  std::optional<float> old = best(run->mode, run->level);
  std::optional<float> beat = old;
  // The bar is the lower of the stored time and one being written: with 50 stored and 45 on its
  // way, a 47 is refused.
  if (auto w = writing_.find(level); w != writing_.end() && (!beat || w->second < *beat)) beat = w->second;
  if (beat && run->runSeconds >= *beat) return false;
  auto keep = [this, run, level, old] {
    // A faster run may have been kept meanwhile (its file read back by a ghost).
    if (const std::optional<float> now = best(level.first, level.second); now && *now <= run->runSeconds) return;
    engine_.store().setFloat(key(level.first, level.second), run->runSeconds);
    runs_[level] = run;
    spdlog::info("New best time on mode {} level {}: {}{}", level.first, level.second, formatRunTime(run->runSeconds),
                 old ? fmt::format(" (was {})", formatRunTime(*old)) : "");
  };
  if (folder.empty()) {
    keep();
    return true;
  }
  writing_[level] = run->runSeconds;
  engine_.service<RecordingWriter>().write(file(run->mode, run->level), run, [this, run, level, keep](const std::string& error) {
    // Clears only this run's own entry: if a 43 was offered while a 45 was being written, the
    // entry holds 43 and must outlast the 45. It is done before the error check, so a failed write
    // does not go on blocking slower runs.
    if (auto w = writing_.find(level); w != writing_.end() && w->second == run->runSeconds) writing_.erase(w);
    if (!error.empty()) {
      spdlog::error("New best time of mode {} level {} not kept: {}", level.first, level.second, error);
      return;
    }
    keep();
  });
  return true;
}

std::shared_ptr<const RunRecording> BestTimes::bestRun(int mode, int level, std::uint64_t levelHash) {
  std::shared_ptr<const RunRecording> run;
  if (auto it = runs_.find({mode, level}); it != runs_.end()) {
    run = it->second;
  } else if (!folder.empty()) {
    const std::filesystem::path path = file(mode, level);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    ReplayFile::ReadResult read = ReplayFile::read(path);
    if (!read.recording) {
      spdlog::warn("Best run not read, no ghost: {}", read.error);
      return nullptr;
    }
    if (read.recording->mode != mode || read.recording->level != level || read.recording->outcome != RunOutcome::Completed) {
      spdlog::warn("Best run {} is not a completed run of mode {} level {}; no ghost", path.string(), mode, level);
      return nullptr;
    }
    run = std::make_shared<const RunRecording>(std::move(*read.recording));
    runs_[{mode, level}] = run;
    // The file is written before the time: a run on disk faster than the
    // stored time is the best, and the time was lost on its way.
    const std::optional<float> stored = best(mode, level);
    // A file of 43 beside a stored 45, or beside no stored time, puts 43 in the store; a stored
    // time that is already as fast stays.
    if (plausible(run->runSeconds) && (!stored || run->runSeconds < *stored)) {
      engine_.store().setFloat(key(mode, level), run->runSeconds);
    }
  }
  // Checked for cached runs too, as runs_ is keyed by mode and level and says nothing of the
  // level's hash.
  if (!run || run->levelHash != levelHash) {
    if (run) spdlog::info("The best run of mode {} level {} was driven on another version of the level; no ghost", mode, level);
    return nullptr;
  }
  return run;
}

std::string formatRunTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "-";
  // The leading :: picks the global function; without it this one would call itself.
  return ::formatRunTime(seconds);
}

}  // namespace replay
