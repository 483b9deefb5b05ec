#pragma once
// Counts what a vehicle does in the air: flips (about its side axis), rolls
// (about its length), spins (about its up axis) and air time, while no part
// of it touches anything (VehicleRoot::flying: no wheel on the ground and no
// body contact, so a car resting on its roof is not in the air). A stunt runs
// from the moment the vehicle has been in the air for minAirTime until
// anything touches; while it runs, stuntText() names it ("Back Flip + Air
// 1.2 s"), and is empty otherwise. Coming down on the wheels adds the stunt's
// points to the score; landing on the roof or the side scores nothing. A
// held car (VehicleRoot::held) or one out of the simulation (kinematic, as a
// fall volume holds it) counts nothing, and the stunt it was in is dropped
// unscored: a fall scores nothing.

#include <string>

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class StuntDetector : public VehiclePart {
public:
  float minAirTime = 0.4f;       ///< seconds off the ground before a jump counts
  float flipScore = 500.0f;      ///< points per full flip
  float rollScore = 400.0f;      ///< points per full roll
  float spinScore = 300.0f;      ///< points per full spin
  float airScore = 100.0f;       ///< points per second in the air
  /// Degrees of turning that count as one full rotation (a little under 360
  /// forgives a landing that is not quite level).
  float fullTurn = 330.0f;

  const std::string& stuntText() const { return text_; }
  float score() const { return score_; }
  /// The running stunt's counts (0 when none runs).
  int flips() const { return flips_; }
  int rolls() const { return rolls_; }
  int spins() const { return spins_; }
  float airTime() const { return airTime_; }
  /// Points of the last stunt that was landed.
  float lastStuntScore() const { return lastScore_; }

  void fixedUpdate() override;

private:
  void land();
  /// Ends the running stunt without scoring it.
  void reset();
  void describe();

  std::string text_;
  float score_ = 0.0f;
  float lastScore_ = 0.0f;
  float airTime_ = 0.0f;
  float pitch_ = 0.0f, yaw_ = 0.0f, roll_ = 0.0f;  ///< radians turned in this jump
  int flips_ = 0, rolls_ = 0, spins_ = 0;
};

}  // namespace vehicle
