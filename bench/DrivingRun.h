#pragma once
// A level run driven by the bot, for the frame benchmarks: a fresh engine
// with a simulated clock and a save in memory, the level started as
// `--mode M --level N` does, the bot at the wheel declining every video (as
// a player saying "No thanks"). Warm-up ends once the bot drives and the car
// rolls, so what is timed is a driving car, never one parked behind a dialog.

#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace engine {
class Engine;
}

namespace bench {

class DrivingRun {
public:
  /// Metres the car must cover in a timed window for it to count as driving.
  static constexpr float kMinDistance = 20.0f;

  DrivingRun(int mode, int level);
  ~DrivingRun();
  DrivingRun(const DrivingRun&) = delete;
  DrivingRun& operator=(const DrivingRun&) = delete;

  engine::Engine& engine() { return *engine_; }

  /// Runs frames until the car is out and moving faster than a walk (at most
  /// `maxSeconds` of game); false when it never did.
  bool warmUp(double maxSeconds = 30.0);
  /// True once the run is decided (the finish crossed, the clock run out):
  /// what follows is the results, not driving.
  bool driveOver() const;
  /// Where the car is now (the origin while there is none).
  glm::vec3 carPosition() const;
  /// Marks the start of a timed window.
  void markStart() { start_ = carPosition(); }
  /// Metres driven since markStart(), seen from above.
  float distanceSinceStart() const;
  /// Empty when the car drove at least kMinDistance since markStart(), else
  /// why the window does not count (for SkipWithError).
  std::string notDriving() const;

private:
  std::unique_ptr<engine::Engine> engine_;
  glm::vec3 start_{0.0f};
};

}  // namespace bench
