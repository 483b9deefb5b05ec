#pragma once
// Help for the driver while enabled (the game's "assist" switch enables
// and disables the component itself): stability control damps a spin that
// the steering does not ask for, and traction control eases the drive while
// the driven wheels slide. Acts only while a wheel touches the ground.

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class DrivingAssist : public VehiclePart {
public:
  /// How fast an unasked-for yaw rate is taken away, per second.
  float stability = 3.0f;
  /// Drive share kept when the driven wheels slide fully, 0..1.
  float tractionFloor = 0.4f;

  void fixedUpdate() override;
};

}  // namespace vehicle
