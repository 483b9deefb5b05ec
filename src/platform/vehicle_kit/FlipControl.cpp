#include "platform/vehicle_kit/FlipControl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {

constexpr float kInputDead = 0.1f;
constexpr float kHalfTurn = std::numbers::pi_v<float>;
/// Seconds between two looks ahead for the landing ground.
constexpr float kPredictEvery = 0.1f;
/// Seconds of flight one ray of the look ahead covers.
constexpr float kPathStep = 0.1f;
/// Ground steeper than this (its normal's height) is a wall, not a landing.
constexpr float kLandable = 0.5f;
/// Below this speed across the ground (m/s) a car has no travel to line up with.
constexpr float kMovingSpeed = 2.0f;

float sign(float x) { return x < 0.0f ? -1.0f : 1.0f; }

/// The rotation, in the car's own axes, that turns `from` into `to`, as an
/// axis times its angle (the short way round).
glm::vec3 rotationBetween(const glm::quat& from, const glm::quat& to) {
  glm::quat q = glm::inverse(from) * to;
  if (q.w < 0.0f) q = -q;
  const glm::vec3 v(q.x, q.y, q.z);
  const float s = glm::length(v);
  if (s < 1e-6f) return glm::vec3(0.0f);
  return v / s * (2.0f * std::atan2(s, q.w));
}

/// The car lined up with ground of normal `up`, its nose kept as near as it is.
glm::quat alignedTo(const glm::quat& rotation, glm::vec3 up) {
  glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  forward -= up * glm::dot(forward, up);
  if (glm::length(forward) < 1e-3f) {
    // Nose straight along the normal: go by the roof instead.
    forward = rotation * glm::vec3(0, 1, 0);
    forward -= up * glm::dot(forward, up);
    if (glm::length(forward) < 1e-3f) return rotation;
  }
  forward = glm::normalize(forward);
  const glm::vec3 right = glm::cross(up, forward);
  return glm::quat_cast(glm::mat3(right, up, forward));
}

}  // namespace

void FlipControl::predictLanding() {
  sincePrediction_ = 0.0f;
  landingNormal_ = glm::vec3(0, 1, 0);
  timeToLanding_ = 1e6f;
  const VehicleRoot* v = vehicle();
  const engine::Rigidbody& rb = v->body();
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const glm::vec3 g = world.gravity();
  glm::vec3 p = v->transform().position();
  glm::vec3 vel = rb.velocity();
  for (float t = 0.0f; t < lookAhead; t += kPathStep) {
    const glm::vec3 next = p + vel * kPathStep + 0.5f * g * (kPathStep * kPathStep);
    const glm::vec3 d = next - p;
    const float len = glm::length(d);
    if (len > 1e-4f) {
      if (auto hit = world.raycast(p, d / len, len, &rb)) {
        if (hit->normal.y >= kLandable) {
          landingNormal_ = glm::normalize(hit->normal);
          timeToLanding_ = t + kPathStep * hit->distance / len;
        }
        return;
      }
    }
    p = next;
    vel += g * kPathStep;
  }
}

void FlipControl::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (!v || !v->flying()) {
    wasFlying_ = false;
    return;
  }
  engine::Rigidbody& rb = v->body();
  if (rb.isKinematic()) return;
  const float dt = engine().time().deltaTime();
  const bool driver = flipPower != glm::vec3(0.0f);
  const bool correcting = glm::max(rotationCorrection, glm::vec3(0.0f)) != glm::vec3(0.0f);

  const float pitchIn = std::clamp(v->throttleInput - v->brakeInput, -1.0f, 1.0f);
  const float steerIn = std::clamp(v->steerInput, -1.0f, 1.0f);
  const glm::quat rot = v->transform().rotation();
  const glm::quat inv = glm::inverse(rot);
  const glm::vec3 spin = inv * rb.angularVelocity();  // own axes

  if (!driver && !correcting) {
    if (stopFlip) rb.setAngularVelocity(rb.angularVelocity() * std::exp(-std::max(stopFlipRate, 0.0f) * dt));
    wasFlying_ = true;
    return;
  }

  // Look ahead at take-off and a few times a second after.
  timeToLanding_ -= dt;
  sincePrediction_ += dt;
  if (!wasFlying_ || sincePrediction_ >= kPredictEvery) predictLanding();
  wasFlying_ = true;

  const glm::quat landing = alignedTo(rot, landingNormal_);
  glm::quat wanted = landing;
  const float reach = driver ? std::clamp(timeToLanding_ / std::max(landingLead, 1e-3f), 0.0f, 1.0f) : 0.0f;
  if (driver) {
    // Positive x tips the nose down; positive z lifts the right side.
    const float pitch = sign(flipPower.x) * pitchIn * glm::radians(airPitchLimit) * reach;
    const float roll = sign(flipPower.z) * steerIn * glm::radians(airRollLimit) * reach;
    wanted = landing * glm::angleAxis(pitch, glm::vec3(1, 0, 0)) * glm::angleAxis(roll, glm::vec3(0, 0, 1));
  }
  // Spins and heading turn about the landing ground's normal, not the car's
  // own up: a car banked by the driver then spins flat instead of wobbling
  // its bank into pitch.
  const glm::vec3 spinAxis = inv * landingNormal_;  // own axes
  glm::vec3 error = rotationBetween(rot, wanted);
  error -= spinAxis * glm::dot(error, spinAxis);

  // The nose's angle off the travel, about the car's up axis (right is positive).
  const glm::vec3 vel = inv * rb.velocity();
  const float offTravel = glm::length(glm::vec2(vel.x, vel.z)) > kMovingSpeed ? std::atan2(vel.x, vel.z) : 0.0f;
  float wantedSpin = glm::dot(spin, spinAxis);  // keep what it has
  if (!driver) {
    error += spinAxis * offTravel;
    wantedSpin = 0.0f;
  } else if (reach < 1.0f && std::abs(offTravel) < kHalfTurn / 2.0f) {
    error += spinAxis * offTravel;  // about to land: nose into the travel
    wantedSpin = 0.0f;
  } else if (std::abs(steerIn) >= kInputDead || stopFlip) {
    wantedSpin = sign(flipPower.y) * steerIn * airSpinRate;
  }

  // Critically damped per axis, so it settles instead of rocking.
  const glm::vec3 k = driver ? glm::abs(flipPower) : glm::max(rotationCorrection, glm::vec3(0.0f));
  const glm::vec3 spinError = spin - spinAxis * wantedSpin;
  const glm::vec3 accel = k * error - 2.0f * glm::sqrt(k) * spinError;
  if (accel != glm::vec3(0.0f)) rb.addRelativeTorque(accel, engine::ForceMode::Acceleration);
}

}  // namespace vehicle
