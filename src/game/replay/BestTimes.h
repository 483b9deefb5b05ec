#pragma once
// The player's best completed time on each level, and the recording of that
// run, which drives the level's ghost. The time is a stored float
// ("BestTime_<mode>_<level>", game seconds the race clock ran); the
// recording is "best_<mode>_<level>.bin" in `folder`. A faster completed run
// replaces both: its file is written whole first, off the frame (by the
// RecordingWriter), and only once that worked is the time stored, so a best
// time always has its run on disk behind it (a crash between the two leaves
// the faster file and the slower time; the ghost's load mends the time). A
// time or a file that does not read is logged and ignored: it never keeps a
// level from starting.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "game/replay/RunRecording.h"
#include "platform/engine/Engine.h"

namespace replay {

class BestTimes final : public engine::EngineService {
public:
  explicit BestTimes(engine::Engine& engine) : engine_(engine) {}

  /// Where the best runs' recordings are kept; empty keeps none (the times
  /// are still stored).
  std::filesystem::path folder;

  /// The best completed time of the level, seconds; none when there is none
  /// or what is stored is not a time.
  std::optional<float> best(int mode, int level) const;
  /// Takes `run` when it is a completed run faster than the level's best
  /// (and than a best still being written): it becomes the best once its
  /// file is written, at the start of a later frame. Returns whether it was
  /// taken.
  bool offer(std::shared_ptr<const RunRecording> run);
  bool offer(const RunRecording& run) { return offer(std::make_shared<const RunRecording>(run)); }
  /// The best run of the level for its ghost: none without one, or when its
  /// file does not read or was recorded on another version of the level
  /// file (`levelHash`).
  std::shared_ptr<const RunRecording> bestRun(int mode, int level, std::uint64_t levelHash);

  /// Forgets the level's best time and its recording (a player's level
  /// deleted: a new level under its number starts with none).
  void forget(int mode, int level);

  static std::string key(int mode, int level);
  std::filesystem::path file(int mode, int level) const;

private:
  engine::Engine& engine_;
  /// Best runs read or kept this process, by (mode, level).
  std::map<std::pair<int, int>, std::shared_ptr<const RunRecording>> runs_;
  /// The fastest time of the bests being written, by (mode, level).
  std::map<std::pair<int, int>, float> writing_;
};

/// "1:05.37": minutes, seconds and hundredths.
std::string formatRunTime(float seconds);

}  // namespace replay
