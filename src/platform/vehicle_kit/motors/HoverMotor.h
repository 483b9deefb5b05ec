#pragma once
// A hover motor: the vehicle floats hoverHeight above whatever solid is below
// it and is pushed along its nose by thrust, with no wheels needed. Thrust =
// inputCurve at the driving pedal x power x the vehicle's engine force (times
// 1 + boostPowerCurve at the absolute forward speed while boosting), in the
// vehicle's driving direction, fading out at its top speed. Steering turns
// it; sideways drift is taken away at sideGrip; over the ground the pads keep
// the car parallel to it. Thrust, steering and grip need the ground under the pads:
// in the air the flip control has the car (VehicleRoot::airborne follows the
// pads, since the car has no wheels). Engine load follows thrust
// and speed.

#include "game/vehicle/Motor.h"

namespace vehicle {

class HoverMotor : public Motor {
public:
  float hoverHeight = 1.0f;     ///< metres above the ground
  float hoverStiffness = 40.0f; ///< metres per second squared of lift per metre below hoverHeight
  float hoverDamping = 8.0f;    ///< metres per second squared per metre per second of vertical speed
  float turnRate = 2.0f;        ///< radians per second of yaw at full steering
  float sideGrip = 3.0f;        ///< share of sideways speed taken away per second
  /// 1/s^2: how hard the pads turn the car parallel to the ground under it.
  float alignStiffness = 40.0f;

  void fixedUpdate() override;
  void update() override;

private:
  float load_ = 0.0f;
};

}  // namespace vehicle
