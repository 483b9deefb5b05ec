/*
 * On a button press or an outside Reset() call, starts a coroutine that waits for the physics step
 * before it rights, lifts and stops the vehicle.
 */
#include "game/vehicle/VehicleDebug.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/physics/Rigidbody.h"

void VehicleDebug::update() {
  if (engine().service<engine::Input>().getButtonDown("Reset Rotation")) Reset();
}

void VehicleDebug::Reset() { startSequence(resetRotation()); }

engine::Sequence VehicleDebug::resetRotation() {
  co_await engine::WaitForFixedUpdate{};
  engine::Transform& t = transform();
  // Only the heading is kept: angles read as (20, 90, 170) become (0, 90, 0).
  const float yaw = t.eulerAngles().y;
  t.setEulerAngles({0, yaw, 0});
  t.setPosition(t.position() + glm::vec3(0, 1, 0));
  auto* body = gameObject().getComponent<engine::Rigidbody>();
  body->setVelocity(glm::vec3(0));
  body->setAngularVelocity(glm::vec3(0));
}
