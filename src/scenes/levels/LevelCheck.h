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
// solid ground in the camera's view.
// Mode 1's first level is also driven with each of the seven vehicles.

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
};

struct LevelCheckResult {
  LevelCheckRun run;
  std::string vehicleName;
  std::string result = "unfinished";  ///< "completed", "failed" or "unfinished"
  float timeLeft = 0;                 ///< seconds on the clock at the end
  int stars = 0;
  float airTime = 0;  ///< seconds of racing in the air: no wheel down, and moving
  int falls = 0;      ///< times a fall volume caught the car
  bool ranOutOfTime = false;
  /// Checkpoints of the level the car did not enter before the run was decided.
  std::vector<std::string> checkpointsMissed;
  /// How the run ended off the road ("ended in the air at ..."); empty when it did not.
  std::string endFault;
  /// What the ending scene got wrong ("Female out of view"); empty when nothing.
  std::string endingFault;

  /// Finished with three stars and time left, through every checkpoint, on the road.
  bool passed() const;
  /// "mode 1  level  3  Sky Drop   completed  time left 41.2 s  stars 3  air 6.1 s  falls 0  Rally Hatch  ok"
  std::string line() const;
};

class LevelCheck {
public:
  /// Vehicles the game has; mode 1's first level is driven with each.
  static constexpr int kVehicles = 7;

  /// Every level with the starting vehicle (0), in mode then number order,
  /// then mode 1's first level with each vehicle.
  static std::vector<LevelCheckRun> plan(const LevelSet& levels);

  /// Drives one run to its end, or until `totalTime + margin` seconds of
  /// simulated time have passed ("unfinished").
  static LevelCheckResult drive(const LevelCheckRun& run, double marginSeconds = 90);

  /// Drives the plan for the shipped levels, writing a line per run as it
  /// ends and a summary; returns 0 when every run passed, 1 otherwise.
  static int runAll(std::ostream& out);
};

}  // namespace scenes
