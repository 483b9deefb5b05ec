#pragma once
// Control of a vehicle in the air (no wheel touching):
//  - flipPower lets the driver rotate it: throttle minus brake pitches
//    (throttle tips the nose down), steering yaws (y) and rolls (z);
//  - rotationCorrection turns it back upright (x pitch, z roll) and its nose
//    toward its travel (y);
//  - stopFlip takes away its spin while the driver does not ask for any.
// Values per axis are angular accelerations, radians per second squared per
// unit of input (flipPower) or per radian of error (rotationCorrection).

#include <glm/vec3.hpp>

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class FlipControl : public VehiclePart {
public:
  glm::vec3 flipPower{0.0f};
  glm::vec3 rotationCorrection{0.0f};
  bool stopFlip = false;
  /// How fast stopFlip takes the spin away, per second.
  float stopFlipRate = 2.0f;

  void fixedUpdate() override;
};

}  // namespace vehicle
