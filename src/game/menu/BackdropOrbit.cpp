/*
 * Circles its object around a focus point while keeping it turned towards that point; unscaled
 * time keeps it moving when the game is frozen.
 */
#include "game/menu/BackdropOrbit.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

void BackdropOrbit::onEnable() {
  angle_ = startDegrees;
  place();
}

void BackdropOrbit::update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
  place();
}

void BackdropOrbit::place() {
  const float a = glm::radians(angle_);
  const glm::vec3 at = focus + glm::vec3(std::sin(a) * radius, height, std::cos(a) * radius);
  // At angle 0 the object sits on the +z side, so d points to -z and the yaw is 180 degrees before
  // lookYawOffset.
  const glm::vec3 d = glm::normalize(focus - at);
  transform().setPosition(at);
  // Forward is +z: yaw about y, then pitch down towards the focus.
  transform().setEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)) + lookYawOffset, 0.0f});
}
