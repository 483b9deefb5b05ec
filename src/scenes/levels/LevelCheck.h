#pragma once
// The level check: the driving bot plays every level of both modes, each in
// an engine of its own (simulated clock, a save in memory, no window), and
// each run gives one line: mode, number, name, result, time left on the
// clock, stars, air time and falls. The bot declines every video, so a level
// passes only when it is finished on the first attempt (three stars) within
// its own clock, through every one of its checkpoints, and ends on the road:
// through its level-complete volume or with the car on its wheels, and never
// with the car held by a fall volume (it would hang frozen in the air through
// the finish shot), with the ending scene's passenger and taxi standing on
// solid ground in the camera's view; and the cinematic camera of the
// countdown, the stunt shots and the finish shot never loses the car behind
// something solid for longer than half a second.
//
// Every level is driven with each of the seven vehicles, the nitrous video
// watched (three charges) and the others declined. Each run gives its time
// (the game time the race clock ran) and the medal that time earns. A level
// passes when its starting vehicle's run passes the rules above (on mode
// 1's first level every vehicle's run), some vehicle's clean run reaches
// its gold time, its bronze time is within its clock, and it declares at
// least three kinds of challenge (a rule of the check, not of loading: a
// level with fewer still plays). Runs are independent: they are driven in
// parallel processes.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "scenes/levels/LevelLoader.h"

namespace scenes {

/// One level to drive, with one vehicle.
struct LevelCheckRun {
  int mode = 0;
  int number = 1;
  int vehicle = 0;
  std::string name;
  float totalTime = 90;  ///< the level's clock, seconds
  MedalTimes medals;
  /// A level file played in place of the shipped level of this mode and
  /// number (a player's level being verified); empty: the shipped level.
  std::filesystem::path file;
};

struct LevelCheckResult {
  LevelCheckRun run;
  std::string vehicleName;
  std::string result = "unfinished";  ///< "completed", "failed" or "unfinished"
  float timeLeft = 0;                 ///< seconds on the clock at the end
  int stars = 0;
  float runTime = 0;  ///< seconds the race clock ran until the run was decided
  Medal medal = Medal::None;
  int checkpointsTotal = 0;
  float airTime = 0;  ///< seconds of racing in the air: no wheel down, and moving
  int falls = 0;      ///< times a fall volume caught the car
  bool ranOutOfTime = false;
  /// Checkpoints of the level the car did not enter before the run was decided.
  std::vector<std::string> checkpointsMissed;
  /// How the run ended off the road ("ended in the air at ..."); empty when it did not.
  std::string endFault;
  /// What the ending scene got wrong ("Female out of view"); empty when nothing.
  std::string endingFault;
  /// How long the cinematic camera (countdown, stunt and finish shots) lost the car behind
  /// something solid, when that was longer than a glimpse; empty when it never was.
  std::string cameraFault;

  /// Finished with three stars and time left, through every checkpoint, on the road.
  bool passed() const;
  /// "mode 1  level  3  Sky Drop   completed  time 31.2 s  Gold    time left 41.2 s  stars 3
  ///  checkpoints 2/2  air 6.1 s  falls 0  Rally Hatch  ok"
  std::string line() const;
};

/// One level's verdict over the runs of all its vehicles.
struct LevelCheckVerdict {
  const LevelData* level = nullptr;
  std::vector<const LevelCheckResult*> runs;
  /// Why the level fails ("gold 10.0 s not reached: best 14.2 s (Sports GT)"); empty when it passes.
  std::vector<std::string> faults;
  /// What the timing runs got wrong, told but not failed.
  std::vector<std::string> notes;

  bool passed() const { return faults.empty(); }
  /// "mode 0  level  1  Canyon Sprint  best 14.2 s Sports GT  gold 15.0 ...  ok"
  std::string line() const;
};

class LevelCheck {
public:
  /// Vehicles the game has; every level is driven with each.
  static constexpr int kVehicles = 7;
  /// The fewest kinds of challenge a level declares.
  static constexpr std::size_t kMinChallenges = 3;

  /// Every level with each vehicle, in mode then number order.
  static std::vector<LevelCheckRun> plan(const LevelSet& levels);

  /// The verdict on `level` from its runs among `results`.
  static LevelCheckVerdict judge(const LevelData& level, const std::vector<LevelCheckResult>& results);

  /// Drives every run, `jobs` at a time in processes of their own (1: in
  /// this one), and gives the results in the order of `runs`.
  static std::vector<LevelCheckResult> driveAll(const std::vector<LevelCheckRun>& runs, int jobs);

  /// Drives one run to its end, or until `totalTime + margin` seconds of
  /// simulated time have passed ("unfinished").
  static LevelCheckResult drive(const LevelCheckRun& run, double marginSeconds = 90);

  /// Drives the plan for the shipped levels, writing a line per run, a
  /// verdict per level and a summary; returns 0 when every level passed, 1
  /// otherwise.
  static int runAll(std::ostream& out);
};

}  // namespace scenes
