#pragma once
// The player's vehicle reacting to the tagged volumes of a level: the finish,
// the level-complete and level-fail volumes, nitrous and time pickups, stunt
// zones, low-gravity zones, doors, the colour-change gate and the tutorial
// marker. A volume is recognised by its tag alone (exact, case-sensitive).
//
// Track volumes never end a level themselves: the end sequences set the
// controller's level_complete_test / level_fail_test, and the controller's
// next frame step ends the run.
//
// A finish or a failure that has been reached is never lost to a pause
// (which deactivates the vehicle and so ends the vehicle's own sequences):
// the end sequences hand the decision to the controller at once
// (outcomeReached, with the 4 real seconds of the finish shot, the 1 game
// second of a fail volume or the 6 real seconds after a low-gravity zone),
// and the controller sets the end request when the wait is over. The finish
// shot itself runs on the controller, so its rain is switched off again. The
// effects that only dress the moment (StuntEffect, delay, nosAnimHandler)
// stay on the vehicle; a pause that ends them lets go of the after-finish
// skid and the boost button's pulse, and the resume puts the time scale
// back to 1.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class Motor;

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class FinishLineHandler : public engine::Component {
public:
  /// The vehicle's motor; a low-gravity zone switches its ignition off.
  engine::Ref<Motor> gs;
  /// The colour-change gate has fired in this level run.
  bool once = false;
  /// The after-finish skid is running: full left and the hand brake.
  bool turn = false;

  void update() override;
  void onDisable() override;
  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;

  /// This car has decided the run: it reached a level-complete or a
  /// level-fail volume, or left a low-gravity zone. A fall after that
  /// offers no revive.
  bool runDecided() const { return runDecided_; }
  /// What decided it: "Levelcomplete", "LevelFail" or "Gravity" (leaving a
  /// low-gravity zone); empty while the run is open.
  const std::string& decidedBy() const { return decidedBy_; }

  engine::Sequence LevelCompleteHandler();
  engine::Sequence LevelFailHandler();
  engine::Sequence GravityHandler();
  engine::Sequence nosAnimHandler();
  engine::Sequence StuntEffect();
  engine::Sequence delay();

private:
  /// Points the air camera at this vehicle and makes the scene's first car
  /// camera cinematic, for the finish and the stunt shots.
  void airCameraOnVehicle();
  /// The rain carried by the air camera: first child of its first child's first child.
  static engine::GameObject& airRain();

  bool runDecided_ = false;
  std::string decidedBy_;
};
