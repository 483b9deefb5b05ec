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
//
// On the ground it scores three more things. A perfect landing: a jump that
// touches down level (within perfectUpright) with every wheel down within
// landingWindow of the first. A drift: the car sliding sideways (its travel at least
// driftAngle off its heading) at speed for driftMinTime or more, scored when
// the slide ends. A near miss: something solid passing within
// nearMissReach of the car's side at speed and gone again within
// nearMissMaxTime, without a touch (running along a wall is not a pass).
// The best single stunt of the run is kept with its name.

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
  float perfectLandingScore = 250.0f;  ///< points for a perfect landing
  float landingWindow = 0.15f;         ///< seconds between the first and last wheel down
  float perfectUpright = 0.95f;        ///< cosine of the most tilt a perfect landing touches down with
  float driftScore = 150.0f;           ///< points per second of drift
  float driftAngle = 20.0f;            ///< degrees of travel off the heading that make a slide
  float driftMaxAngle = 70.0f;         ///< beyond this many degrees the car is spinning out, not drifting
  float driftMinSpeed = 8.0f;          ///< metres per second
  float driftMinTime = 1.0f;           ///< seconds a slide lasts before it counts
  float nearMissScore = 200.0f;        ///< points per near miss
  float nearMissMinSpeed = 15.0f;      ///< metres per second
  float nearMissReach = 2.0f;          ///< metres from the car's centre, sideways
  float nearMissMaxTime = 1.0f;        ///< seconds something may stay close and still be passed

  const std::string& stuntText() const { return text_; }
  float score() const { return score_; }
  /// The running stunt's counts (0 when none runs).
  int flips() const { return flips_; }
  int rolls() const { return rolls_; }
  int spins() const { return spins_; }
  float airTime() const { return airTime_; }
  /// Points of the last stunt that was landed.
  float lastStuntScore() const { return lastScore_; }
  /// The run's best single stunt so far ("Back Flip + Air 1.2 s", "Drift
  /// 2.1 s", "Near Miss", "Perfect Landing") and its points; empty and 0
  /// before the first.
  const std::string& bestStunt() const { return bestText_; }
  float bestStuntScore() const { return bestScore_; }
  /// The last stunt scored, with its points ("Drift 1.6 s +240"), and how
  /// many have been scored: a display shows a new one when the count moves.
  const std::string& lastAward() const { return lastAward_; }
  int awards() const { return awards_; }

  /// Starts the score afresh: what was scored before (the car settling at
  /// its spawn, say) is not the run's. A stunt under way goes on.
  void resetScore();

  void fixedUpdate() override;

private:
  void land();
  /// Adds `points` for `name` to the score and keeps it when it is the best.
  void award(const std::string& name, float points);
  void watchLanding(const VehicleRoot& v, float dt);
  void watchDrift(const VehicleRoot& v, float dt);
  void watchNearMiss(const VehicleRoot& v, float dt);
  /// Ends the running stunt without scoring it.
  void reset();
  void describe();

  std::string text_;
  float score_ = 0.0f;
  float lastScore_ = 0.0f;
  float airTime_ = 0.0f;
  float pitch_ = 0.0f, yaw_ = 0.0f, roll_ = 0.0f;  ///< radians turned in this jump
  int flips_ = 0, rolls_ = 0, spins_ = 0;
  std::string bestText_;
  std::string lastAward_;
  int awards_ = 0;
  float bestScore_ = 0.0f;
  float landingLeft_ = -1.0f;  ///< seconds left to put every wheel down; below 0 when no landing is watched
  float driftTime_ = 0.0f;
  float closeTime_ = -1.0f;    ///< seconds something has been close to the side; below 0 when nothing is
  bool closeTouched_ = false;  ///< the car touched something while it was close
};

}  // namespace vehicle
