#pragma once
// Drives its vehicle toward a target transform by writing the vehicle's
// inputs every physics step: it steers toward the target, eases off when the
// target is far off its nose, and brakes to a stop within stopDistance. With
// no target it stops.

#include "platform/vehicle_kit/VehiclePart.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace vehicle {

class AiFollower : public VehiclePart {
public:
  engine::Ref<engine::Transform> target;
  float maxThrottle = 1.0f;   ///< 0..1
  float stopDistance = 5.0f;  ///< metres
  float slowAngle = 90.0f;    ///< degrees off the nose at which it is down to half throttle

  void fixedUpdate() override;
};

}  // namespace vehicle
