/*
 * Steers by the target's bearing in the vehicle's own axes, and overwrites throttle, brake and
 * steering in one go on each physics step.
 */
#include "platform/vehicle_kit/AiFollower.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void AiFollower::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (!v) return;
  const engine::Transform* t = target.get();
  const engine::Transform& self = v->transform();
  const glm::vec3 local = t ? glm::inverse(self.rotation()) * (t->position() - self.position()) : glm::vec3(0.0f);
  const float distance = glm::length(glm::vec2(local.x, local.z));
  if (!t || distance < stopDistance) {
    v->throttleInput = 0.0f;
    v->brakeInput = 1.0f;
    v->steerInput = 0.0f;
    return;
  }
  const float angle = glm::degrees(std::atan2(local.x, local.z));  // positive: target to the right
  const float lock = std::max(v->handling.maxSteerAngle, 1.0f);
  v->steerInput = std::clamp(angle / lock, -1.0f, 1.0f);
  // With slowAngle at 90, a target 45 degrees off gives ease 0.25 and so 75% of maxThrottle.
  const float ease = std::clamp(std::abs(angle) / std::max(slowAngle, 1.0f), 0.0f, 1.0f) * 0.5f;
  v->throttleInput = std::clamp(maxThrottle, 0.0f, 1.0f) * (1.0f - ease);
  v->brakeInput = 0.0f;
}

}  // namespace vehicle
