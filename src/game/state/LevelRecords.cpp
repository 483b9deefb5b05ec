#include "game/state/LevelRecords.h"

#include <cmath>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/engine/Store.h"

namespace {

/// A day of driving: a stored time past it is not a time.
constexpr int kMaxTimeMs = 24 * 3600 * 1000;

std::string key(const char* prefix, int mode, int level) {
  return prefix + std::to_string(mode) + "_" + std::to_string(level);
}

/// The stored int under `k` when it lies in lo..hi; absent or out of range
/// reads as none (out of range with a log line).
std::optional<int> storedInRange(const engine::Store& store, const std::string& k, int lo, int hi) {
  if (!store.hasKey(k)) return std::nullopt;
  const int v = store.getInt(k, lo);
  if (v < lo || v > hi) {
    spdlog::warn("Stored {} = {} is outside {}..{}; read as no record", k, v, lo, hi);
    return std::nullopt;
  }
  return v;
}

}  // namespace

std::string LevelRecords::medalKey(int mode, int level) { return key("BEST_MEDAL_", mode, level); }
std::string LevelRecords::scoreKey(int mode, int level) { return key("BEST_SCORE_", mode, level); }
std::string LevelRecords::timeKey(int mode, int level) { return key("BEST_TIME_MS_", mode, level); }
std::string LevelRecords::bestRunTimeKey(int mode, int level) { return key("BestTime_", mode, level); }

Medal LevelRecords::bestMedal(const engine::Store& store, int mode, int level) {
  return static_cast<Medal>(storedInRange(store, medalKey(mode, level), 0, 3).value_or(0));
}

int LevelRecords::bestScore(const engine::Store& store, int mode, int level) {
  return storedInRange(store, scoreKey(mode, level), 0, std::numeric_limits<int>::max()).value_or(0);
}

std::optional<float> LevelRecords::bestTime(const engine::Store& store, int mode, int level) {
  // The best-run keeper's time, when it has one, is the same measure (the
  // game time the race clock ran) and comes with its recording.
  const std::string kept = bestRunTimeKey(mode, level);
  if (store.hasKey(kept)) {
    const float t = store.getFloat(kept, 0.0f);
    if (std::isfinite(t) && t > 0 && t * 1000.0f <= static_cast<float>(kMaxTimeMs)) return t;
    spdlog::warn("Stored {} = {} is not a time; the level's own best time is read instead", kept, t);
  }
  const std::optional<int> ms = storedInRange(store, timeKey(mode, level), 1, kMaxTimeMs);
  if (!ms) return std::nullopt;
  return static_cast<float>(*ms) / 1000.0f;
}

std::vector<std::pair<std::string, int>> LevelRecords::improvements(const engine::Store& store, int mode, int level,
                                                                    Medal medal, int score, float runSeconds) {
  std::vector<std::pair<std::string, int>> out;
  if (static_cast<int>(medal) > static_cast<int>(bestMedal(store, mode, level))) {
    out.emplace_back(medalKey(mode, level), static_cast<int>(medal));
  }
  if (score > bestScore(store, mode, level)) out.emplace_back(scoreKey(mode, level), score);
  if (std::isfinite(runSeconds) && runSeconds > 0) {
    // Rounded up: a stored time is never better than the run was.
    const double ms = std::ceil(static_cast<double>(runSeconds) * 1000.0);
    if (ms <= kMaxTimeMs) {
      const int runMs = static_cast<int>(ms);
      const std::optional<int> best = storedInRange(store, timeKey(mode, level), 1, kMaxTimeMs);
      if (!best || runMs < *best) out.emplace_back(timeKey(mode, level), runMs);
    }
  }
  return out;
}
