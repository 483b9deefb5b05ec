#pragma once
// A combustion engine. Every physics step: effective throttle = inputCurve at
// the vehicle's driving pedal (0 with the ignition off or the engine dead);
// force = effective throttle x power x the vehicle's engine force, times
// 1 + boostPowerCurve at the absolute forward speed while boosting; the
// transmission turns it into the force at the wheels (without one it drives
// in the vehicle's direction). With the throttle shut a running engine
// brakes the car by strength x the vehicle's engine braking.
//
// Engine load (targetPitch) follows the engine speed and the throttle on the
// ground; in the air the engine revs freely with the throttle.

#include "game/vehicle/Motor.h"
#include "platform/engine/Ref.h"

namespace vehicle {

class Transmission;

class GasMotor : public Motor {
public:
  void start() override;
  void fixedUpdate() override;
  void update() override;

  /// The load of the last physics step, before the per-frame easing.
  float load() const { return load_; }

private:
  engine::Ref<Transmission> trans_;  ///< the vehicle's, found at start
  float load_ = 0.0f;
};

}  // namespace vehicle
