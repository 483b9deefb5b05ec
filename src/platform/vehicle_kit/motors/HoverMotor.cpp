#include "platform/vehicle_kit/motors/HoverMotor.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/InputRange.h"

namespace vehicle {

void HoverMotor::fixedUpdate() {
  Motor::fixedUpdate();
  VehicleRoot* v = vp.get();
  if (!v) return;
  engine::Rigidbody& rb = v->body();
  if (rb.isKinematic()) return;
  const bool running = ignition && health > 0.0f;
  const engine::Transform& t = v->transform();
  const glm::vec3 forward = t.forward(), right = t.right(), up(0, 1, 0);
  const glm::vec3 velocity = rb.velocity();
  const float forwardSpeed = glm::dot(velocity, forward);
  const Handling& h = v->handling;

  // The pads feel the ground within twice the hover height, running or not
  // (that is what tells the car is in the air); only a running motor lifts.
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const float reach = std::max(hoverHeight, 0.0f) * 2.0f;
  const auto hit = world.raycast(t.position(), -up, reach, &rb);
  v->setPadsGrounded(hit.has_value());
  if (running && hit) {
    // Lift: a damped spring toward hoverHeight over the ground.
    const float gap = std::max(hoverHeight, 0.0f) - hit->distance;
    const float lift = -glm::dot(world.gravity(), up) + hoverStiffness * gap - hoverDamping * velocity.y;
    rb.addForce(up * std::max(lift, 0.0f), engine::ForceMode::Acceleration);
  }
  if (hit) {
    // The pads keep the car parallel to the ground under it (a ramp, a
    // bank): a critically damped turn of its up onto the ground's normal.
    const glm::vec3 carUp = t.up();
    const glm::vec3 tilt = glm::cross(carUp, glm::normalize(hit->normal));
    const glm::vec3 w = rb.angularVelocity();
    const glm::vec3 tumble = w - carUp * glm::dot(w, carUp);  // leave the steering's yaw alone
    const float k = std::max(alignStiffness, 0.0f);
    rb.addTorque(k * tilt - 2.0f * std::sqrt(k) * tumble, engine::ForceMode::Acceleration);
  }

  actualInput = running ? clamp01(inputCurve.evaluate(v->accelInput())) : 0.0f;
  float thrust = actualInput * power * h.engineForce * v->driveDirection();
  if (boosting) thrust *= 1.0f + boostPowerCurve.evaluate(std::abs(forwardSpeed));
  if (thrust > 0.0f) thrust *= clamp01((h.topSpeed - forwardSpeed) / (0.05f * h.topSpeed + 0.1f));
  if (thrust < 0.0f) thrust *= clamp01((h.reverseTopSpeed + forwardSpeed) / (0.05f * h.reverseTopSpeed + 0.1f));
  // The pads push against the ground: no thrust in the air.
  if (thrust != 0.0f && hit) rb.addForce(forward * thrust);

  // Turning toward the wanted yaw rate (a right turn is positive about +y),
  // and grip against drift: the pads' work, so only over the ground (in the
  // air the flip control has the car).
  const float dt = engine().time().deltaTime();
  if (!hit) {
    pitchFactor = clamp01(std::abs(forwardSpeed) / std::max(h.topSpeed, 1.0f));
    load_ = running ? clamp01(0.4f * actualInput + 0.6f * pitchFactor) : 0.0f;
    return;
  }
  const float wantedYaw = v->held ? 0.0f : std::clamp(v->steerInput, -1.0f, 1.0f) * turnRate;
  const float yaw = glm::dot(rb.angularVelocity(), up);
  rb.addTorque(up * ((wantedYaw - yaw) * 5.0f), engine::ForceMode::Acceleration);
  const float drift = glm::dot(velocity, right);
  rb.addForce(-right * (drift * clamp01(sideGrip * dt)), engine::ForceMode::VelocityChange);
  if (running && v->brakeAmount() > 0.0f) {
    const float slow = std::min(std::abs(forwardSpeed), h.brakeForce / std::max(h.mass, 1.0f) * v->brakeAmount() * dt);
    rb.addForce(-forward * std::copysign(slow, forwardSpeed), engine::ForceMode::VelocityChange);
  }

  pitchFactor = clamp01(std::abs(forwardSpeed) / std::max(h.topSpeed, 1.0f));
  load_ = running ? clamp01(0.4f * actualInput + 0.6f * pitchFactor) : 0.0f;
}

void HoverMotor::update() {
  targetPitch += (load_ - targetPitch) * clamp01(10.0f * engine().time().deltaTime());
  Motor::update();
}

}  // namespace vehicle
