#pragma once
// The best a player has done on each level, kept in the persistent store:
// the best medal ("BEST_MEDAL_<mode>_<level>", 0 none .. 3 gold), the best
// stunt score ("BEST_SCORE_<mode>_<level>", points) and the best completed
// time ("BEST_TIME_MS_<mode>_<level>", milliseconds of the race clock). A
// record only ever improves: a worse run leaves it as it is. What is stored
// is outside input: a value out of its range reads as no record, with a log
// line, and a later run writes a good one over it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/gameplay/Medal.h"

namespace engine {
class Store;
}

class LevelRecords {
public:
  static std::string medalKey(int mode, int level);
  static std::string scoreKey(int mode, int level);
  static std::string timeKey(int mode, int level);
  /// The best-run keeper's key (replay::BestTimes): "BestTime_<mode>_<level>".
  static std::string bestRunTimeKey(int mode, int level);

  static Medal bestMedal(const engine::Store& store, int mode, int level);
  /// Points; 0 when none is stored.
  static int bestScore(const engine::Store& store, int mode, int level);
  /// Seconds; none when no completed run is stored. The best-run keeper's
  /// "BestTime_<mode>_<level>" (a float, with the run's recording) is read
  /// first when it is there; this class's own key otherwise.
  static std::optional<float> bestTime(const engine::Store& store, int mode, int level);

  /// The store changes that keep what a completed run did better than the
  /// records: none, some or all of the three keys. Written with the level's
  /// reward in one change, so a record is on disk the moment it is earned.
  static std::vector<std::pair<std::string, int>> improvements(const engine::Store& store, int mode, int level,
                                                               Medal medal, int score, float runSeconds);
};
