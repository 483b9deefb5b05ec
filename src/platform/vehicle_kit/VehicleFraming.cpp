/*
 * Measures a vehicle in its own frame, from its colliders and its wheels' centres and radii. Each
 * function works from the transform it is given and keeps nothing between calls, so a result holds
 * only until the colliders or wheels change.
 */
#include "platform/vehicle_kit/VehicleFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexMeshCollider.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {

namespace {
/// What a chase view sees of the reference car: its height and a share of
/// its length (the view looks down on it a little), metres.
constexpr float kReferenceLook = 2.6f;
constexpr float kLengthSeen = 0.3f;
}  // namespace

float framingScale(const engine::Transform& car) {
  const engine::GameObject& object = car.gameObject();
  const VehicleRoot* root = object.getComponent<VehicleRoot>();
  if (!root) return 1.0f;
  glm::vec3 lo(1e9f), hi(-1e9f);
  // Only colliders on the car's own object are read, so their points and centres need no
  // conversion before they share one box.
  for (const engine::Collider* c : object.getComponents<engine::Collider>()) {
    if (c->isTrigger()) continue;
    if (const auto* hull = dynamic_cast<const engine::ConvexMeshCollider*>(c)) {
      for (const glm::vec3& p : hull->points()) lo = glm::min(lo, p), hi = glm::max(hi, p);
    } else if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
      lo = glm::min(lo, box->center() - box->size() * 0.5f);
      hi = glm::max(hi, box->center() + box->size() * 0.5f);
    }
  }
  // The corners are still crossed when no solid hull or box was found; going on would clamp a huge
  // negative height to 0.8.
  if (lo.x > hi.x) return 1.0f;
  // The wheels hang below the body.
  for (const Wheel* w : object.getComponentsInChildren<Wheel>(true)) {
    lo.y = std::min(lo.y, car.inverseTransformPoint(w->transform().position()).y - w->radius);
  }
  // A body 1.5 m high and 4 m long gives 1.5 + 0.3 * 4 = 2.7, and 2.7 / 2.6 is about 1.04.
  const float look = (hi.y - lo.y) + kLengthSeen * (hi.z - lo.z);
  return std::clamp(look / kReferenceLook, 0.8f, 1.6f);
}

float wheelsBottom(const engine::Transform& car) {
  float lowest = 0.0f;
  bool any = false;
  for (const Wheel* w : car.gameObject().getComponentsInChildren<Wheel>(true)) {
    const float y = car.inverseTransformPoint(w->transform().position()).y - w->radius;
    // The first wheel replaces the starting 0, so a lowest point above the origin comes out
    // positive.
    lowest = any ? std::min(lowest, y) : y;
    any = true;
  }
  return lowest;
}

float wheelsHalfTrack(const engine::Transform& car) {
  float half = 0.0f;
  for (const Wheel* w : car.gameObject().getComponentsInChildren<Wheel>(true)) {
    half = std::max(half, std::abs(car.inverseTransformPoint(w->transform().position()).x));
  }
  return half;
}

}  // namespace vehicle
