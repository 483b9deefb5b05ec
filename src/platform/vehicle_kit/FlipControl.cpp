#include "platform/vehicle_kit/FlipControl.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {
constexpr float kInputDead = 0.1f;
}

void FlipControl::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (!v || !v->airborne()) return;
  engine::Rigidbody& rb = v->body();
  if (rb.isKinematic()) return;
  const float dt = engine().time().deltaTime();
  const glm::quat rot = v->transform().rotation();
  const glm::quat inv = glm::inverse(rot);
  const glm::vec3 spin = inv * rb.angularVelocity();  // own axes

  const float pitchIn = std::clamp(v->throttleInput - v->brakeInput, -1.0f, 1.0f);
  const float steerIn = std::clamp(v->steerInput, -1.0f, 1.0f);
  glm::vec3 accel = flipPower * glm::vec3(pitchIn, steerIn, steerIn);

  if (rotationCorrection != glm::vec3(0.0f)) {
    // Upright: the axis that brings the car's up onto the world's up, in its own axes.
    const glm::vec3 worldUp = inv * glm::vec3(0, 1, 0);
    const glm::vec3 axis = glm::cross(glm::vec3(0, 1, 0), worldUp);
    // Nose toward travel: the sideways angle of the velocity in its own axes.
    const glm::vec3 vel = inv * rb.velocity();
    const float heading = glm::length(glm::vec2(vel.x, vel.z)) > 2.0f ? std::atan2(vel.x, vel.z) : 0.0f;
    const glm::vec3 error(std::asin(std::clamp(axis.x, -1.0f, 1.0f)), heading, std::asin(std::clamp(axis.z, -1.0f, 1.0f)));
    // Critically damped per axis, so it settles instead of rocking.
    const glm::vec3 k = glm::max(rotationCorrection, glm::vec3(0.0f));
    accel += k * error - 2.0f * glm::sqrt(k) * spin;
  }
  if (accel != glm::vec3(0.0f)) rb.addRelativeTorque(accel, engine::ForceMode::Acceleration);

  if (stopFlip && std::abs(pitchIn) < kInputDead && std::abs(steerIn) < kInputDead) {
    rb.setAngularVelocity(rb.angularVelocity() * std::exp(-std::max(stopFlipRate, 0.0f) * dt));
  }
}

}  // namespace vehicle
