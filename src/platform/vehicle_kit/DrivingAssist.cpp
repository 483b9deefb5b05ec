#include "platform/vehicle_kit/DrivingAssist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {

namespace {
constexpr float kCentred = 0.05f;   ///< steering input below this counts as straight
constexpr float kHoldSpeed = 3.0f;  ///< metres per second below which no heading is held
}  // namespace

void DrivingAssist::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (v && (std::abs(v->steerInput) > kCentred || std::abs(v->forwardSpeed()) < kHoldSpeed)) holding_ = false;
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

  const glm::vec3 nose = v->transform().forward();
  const float yaw = std::atan2(nose.x, nose.z);
  if (headingHold > 0.0f && std::abs(v->steerInput) <= kCentred && std::abs(v->forwardSpeed()) >= kHoldSpeed && std::abs(nose.y) < 0.9f) {
    if (!holding_) heldYaw_ = yaw;
    holding_ = true;
    const float error = std::remainder(heldYaw_ - yaw, 2.0f * std::numbers::pi_v<float>);
    // Stiffness plus what damping the stability control leaves short of critical.
    const float damping = std::max(2.0f * std::sqrt(headingHold) - std::max(stability, 0.0f), 0.0f);
    rb.addTorque(up * (headingHold * error - damping * yawRate), engine::ForceMode::Acceleration);
  }

  if (driven > 0) {
    const float share = std::clamp(slip / static_cast<float>(driven), 0.0f, 1.0f);
    v->tractionFactor = std::min(v->tractionFactor, 1.0f - share * (1.0f - std::clamp(tractionFloor, 0.0f, 1.0f)));
  }
}

}  // namespace vehicle
