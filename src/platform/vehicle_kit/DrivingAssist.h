#pragma once
// Help for the driver while enabled (the game's "assist" switch enables
// and disables the component itself): stability control damps a spin that
// the steering does not ask for; with the steering centred it also turns the
// car back to the heading it had when the steering was centred (a hard
// landing or a ramp's crease kicks a car a few degrees round, and one held
// straight would run off the road); traction control eases the drive while
// the driven wheels slide. Acts only while a wheel touches the ground.

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class DrivingAssist : public VehiclePart {
public:
  /// How fast an unasked-for yaw rate is taken away, per second.
  float stability = 3.0f;
  /// Drive share kept when the driven wheels slide fully, 0..1.
  float tractionFloor = 0.4f;
  /// 1/s^2: how hard a car with its steering centred is turned back to its
  /// held heading (critically damped); 0 holds no heading.
  float headingHold = 16.0f;

  void fixedUpdate() override;

private:
  bool holding_ = false;
  float heldYaw_ = 0.0f;  ///< radians, the heading when the steering was centred
};

}  // namespace vehicle
