#include "platform/vehicle_kit/Wheel.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void Wheel::lateUpdate() {
  const VehicleRoot* v = vehicle_.get();
  if (!v) return;
  const engine::Transform& root = v->transform();
  // Steer about the car's up axis, then roll about the axle (+x rolls the
  // top of the wheel forward).
  const glm::quat pose = root.rotation() * glm::angleAxis(glm::radians(steer_), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(spin_), glm::vec3(1, 0, 0));
  transform().setPositionAndRotation(root.transformPoint(centre_), pose);
}

}  // namespace vehicle
