/*
 * Each frame the vector to the vehicle is normalised and becomes a rotation with world up.
 */
#include "game/track/LookCamera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle_kit/VehicleRoot.h"

void LookCamera::update() {
  if (!VehicleMenu::VM || !VehicleMenu::VM->vp) return;
  const glm::vec3 to = VehicleMenu::VM->vp->transform().position() - transform().position();
  const float length = glm::length(to);
  // Standing on the car, or straight above it: keep the last good direction.
  if (!(length > 1e-4f)) return;
  const glm::vec3 direction = to / length;
  // Near vertical, the direction is almost parallel to the up vector, whose cross product with it
  // shrinks toward zero and gives no stable sideways axis.
  if (std::abs(direction.y) > 0.9999f) return;
  transform().setRotation(glm::quatLookAtLH(direction, glm::vec3(0, 1, 0)));
}
