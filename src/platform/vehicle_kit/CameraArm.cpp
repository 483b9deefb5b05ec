/*
 * Casts one ray from pivot to wanted place, keeps the resulting arm length between calls, and
 * offers a separate downward ray for ground height.
 */
#include "platform/vehicle_kit/CameraArm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"

namespace vehicle {

glm::vec3 CameraArm::place(const engine::PhysicsWorld& world, glm::vec3 pivot, glm::vec3 wanted,
                           const engine::Rigidbody* ignore, float dt, bool cut) {
  const glm::vec3 arm = wanted - pivot;
  const float full = glm::length(arm);
  // The negated test also catches NaN, so the direction below never divides by a useless length.
  if (!(full > 1e-4f) || !std::isfinite(full)) {
    blocked_ = easing_ = false;
    length_ = full;
    return wanted;
  }
  const glm::vec3 dir = arm / full;
  float clear = full;
  // The ray runs margin past the wanted place: with a 10 m arm and 0.5 margin, a wall at 10.2
  // still shortens it to 9.7.
  if (auto hit = world.raycast(pivot, dir, full + margin, ignore)) clear = std::max(hit->distance - margin, 0.0f);
  clear = std::min(clear, full);
  // In at once; out gently only while coming back from a block, so an arm
  // that is free follows its wanted place exactly.
  if (cut || length_ < 0.0f || clear <= length_ || !easing_) {
    length_ = clear;
  } else {
    // The exponential share makes the easing independent of step length; at letOut 4, 0.1 s closes
    // about 33% of the gap.
    length_ += (clear - length_) * (1.0f - std::exp(-std::max(letOut, 0.0f) * std::max(dt, 0.0f)));
  }
  length_ = std::clamp(length_, 0.0f, clear);
  blocked_ = clear < full;
  easing_ = blocked_ || length_ < clear - 0.01f;
  return length_ >= full ? wanted : pivot + dir * length_;
}

float CameraArm::floorAt(const engine::PhysicsWorld& world, glm::vec3 at, float clearance, float ceiling,
                         const engine::Rigidbody* ignore) {
  const float bottom = at.y - clearance;
  if (!(ceiling > bottom)) return -std::numeric_limits<float>::infinity();
  const glm::vec3 from(at.x, ceiling, at.z);
  // A normal above 0.5 means a slope under 60 degrees; steeper hits count as no ground.
  if (auto hit = world.raycast(from, glm::vec3(0, -1, 0), ceiling - bottom, ignore); hit && hit->normal.y > 0.5f) {
    return hit->point.y + clearance;
  }
  return -std::numeric_limits<float>::infinity();
}

}  // namespace vehicle
