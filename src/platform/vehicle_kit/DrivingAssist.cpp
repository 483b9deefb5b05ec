#include "platform/vehicle_kit/DrivingAssist.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {

void DrivingAssist::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (!v || v->groundedWheelCount() == 0) return;
  engine::Rigidbody& rb = v->body();
  if (rb.isKinematic()) return;

  // The yaw rate a car rolling without sliding has: speed x tan(steer) / wheelbase.
  float front = 0.0f, rear = 0.0f, steer = 0.0f, slip = 0.0f;
  int driven = 0;
  for (const auto& ref : v->wheels()) {
    const Wheel* w = ref.get();
    if (!w) continue;
    front = std::max(front, w->localCentre().z);
    rear = std::min(rear, w->localCentre().z);
    if (w->steered) steer = w->steerAngle();
    if (w->driven) slip += w->slip(), ++driven;
  }
  const float wheelbase = std::max(front - rear, 0.5f);
  const glm::vec3 up = v->transform().up();
  const float yawRate = glm::dot(rb.angularVelocity(), up);
  // A right turn (positive steer) turns the nose from +z toward +x: positive about +y.
  const float wanted = v->forwardSpeed() * std::tan(glm::radians(steer)) / wheelbase;
  const float excess = yawRate - wanted;
  rb.addTorque(-up * (excess * std::max(stability, 0.0f)), engine::ForceMode::Acceleration);

  if (driven > 0) {
    const float share = std::clamp(slip / static_cast<float>(driven), 0.0f, 1.0f);
    v->tractionFactor = std::min(v->tractionFactor, 1.0f - share * (1.0f - std::clamp(tractionFloor, 0.0f, 1.0f)));
  }
}

}  // namespace vehicle
