#include "platform/vehicle_kit/TyreMarker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/TyreMarks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {
/// Metres over the road a mark lies, so that it does not flicker into it.
constexpr float kLift = 0.03f;
/// A wheel that moved farther than this between frames was put down elsewhere (a respawn).
constexpr float kJump = 4.0f;
}  // namespace

void TyreMarker::start() {
  if (!engine().framesDrawn()) setEnabled(false);
}

void TyreMarker::update() {
  Wheel* w = wheel.get();
  const VehicleRoot* car = w ? w->vehicle() : nullptr;
  if (!car) return;
  const float dt = engine().time().deltaTime();
  if (!w->grounded()) {
    airborne_ += dt;
    laying_ = false;
    return;
  }
  if (airborne_ >= minAirSeconds) landing_ = landingSeconds;
  airborne_ = 0.0f;
  landing_ = std::max(0.0f, landing_ - dt);

  // Slides darken the road in proportion to how much the tyre slides; at a
  // crawl a slipping tyre leaves nothing.
  const float slide = std::clamp((w->slip() - 0.2f) / 0.4f, 0.0f, 1.0f) * std::clamp(car->speed() / 8.0f, 0.0f, 1.0f);
  const float strength = std::max(slide, landing_ > 0.0f ? 0.8f : 0.0f);
  if (strength < 0.05f) {
    laying_ = false;
    return;
  }
  // The mark lies on the road under the wheel, which a landing's squash
  // can push the wheel's own reckoning through.
  const engine::Transform& root = car->transform();
  const glm::vec3 down = -root.up();
  const glm::vec3 centre = root.transformPoint(w->localCentre());
  const auto ground = engine::PhysicsWorld::of(gameObject().scene())
                          .raycast(centre - down * w->radius, down, w->radius * 3.0f, car->gameObject().getComponent<engine::Rigidbody>());
  if (!ground) {
    laying_ = false;
    return;
  }
  const glm::vec3 at = ground->point + ground->normal * kLift;
  glm::vec3 across = root.right() - ground->normal * glm::dot(root.right(), ground->normal);
  const float acrossLength = glm::length(across);
  if (acrossLength < 1e-3f) return;
  across *= width * 0.5f / acrossLength;
  const glm::vec3 left = at - across, right = at + across;
  const float moved = glm::distance(at, lastAt_);
  if (!laying_ || moved > kJump) {
    laying_ = true;
    lastLeft_ = left, lastRight_ = right, lastAt_ = at;
    return;
  }
  if (moved < quadLength) return;
  engine().service<engine::TyreMarks>().add({lastLeft_, lastRight_, left, right, 0.0f, strength});
  lastLeft_ = left, lastRight_ = right, lastAt_ = at;
}

}  // namespace vehicle
