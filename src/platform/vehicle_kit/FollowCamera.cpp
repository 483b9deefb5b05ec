/*
 * Eases a stored heading and height toward the target's, then builds the camera pose from them.
 * Both initialize() and lateUpdate() end in place(), which raises the height over ground, lets the
 * arm shorten the distance, and aims from the position that results.
 */
#include "platform/vehicle_kit/FollowCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleFraming.h"

namespace vehicle {

namespace {

float headingOf(glm::vec3 forward) { return std::atan2(forward.x, forward.z); }

// The remainder picks the short way round: from 3.0 to -3.0 radians it turns by +0.28, not -6. The
// result may leave the ±pi range, which the next remainder and the sine and cosine tolerate.
float approachAngle(float from, float to, float share) {
  constexpr float pi = std::numbers::pi_v<float>;
  float d = std::remainder(to - from, 2.0f * pi);
  return from + d * std::clamp(share, 0.0f, 1.0f);
}

}  // namespace

void FollowCamera::initialize() {
  const engine::Transform* t = target.get();
  if (!t) return;
  yaw_ = headingOf(t->forward());
  // The scale is read only here, so a target of another size needs a new initialize() call.
  scale_ = framingScale(*t);
  y_ = t->position().y + height * scale_;
  placed_ = true;
  place(0.0f, true);
}

void FollowCamera::lateUpdate() {
  const engine::Transform* t = target.get();
  if (!t) return;
  if (!placed_) {
    initialize();
    return;
  }
  const float dt = engine().time().deltaTime();
  // The share is capped at 1, so a long frame lands on the heading instead of swinging past it.
  yaw_ = approachAngle(yaw_, headingOf(t->forward()), rotationDamping * dt);
  const float wantY = t->position().y + height * scale_;
  y_ += (wantY - y_) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
  const float lag = std::max(maxHeightLag, 0.0f) * scale_;
  // Limiting the lag after easing bounds it however fast the target falls.
  y_ = std::clamp(y_, wantY - lag, wantY + lag);
  place(dt, false);
}

// Dereferences target unchecked; both callers have tested it first.
void FollowCamera::place(float dt, bool cut) {
  const engine::Transform& t = *target;
  glm::vec3 wanted = t.position() - glm::vec3(std::sin(yaw_), 0.0f, std::cos(yaw_)) * (distance * scale_);
  const glm::vec3 pivot = t.position() + glm::vec3(0, pivotHeight * scale_, 0);
  const engine::Rigidbody* body = t.gameObject().getComponent<engine::Rigidbody>();
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  // Over a slope behind the car the camera rises, and eases on from there.
  const float ceiling = std::max(y_, pivot.y) + groundClearance * scale_;
  // The raised height is stored, not just used, so the next frame eases down from it. Without
  // ground, floorAt() returns -infinity and the max changes nothing.
  y_ = std::max(y_, CameraArm::floorAt(world, {wanted.x, y_, wanted.z}, groundClearance * scale_, ceiling, body));
  wanted.y = y_;
  const glm::vec3 pos = arm.place(world, pivot, wanted, body, dt, cut);
  glm::vec3 look = t.position() + glm::vec3(0, lookHeight * scale_, 0) - pos;
  // A camera sitting on its look point has no direction to normalize, so the target's forward
  // stands in.
  if (glm::length(look) < 1e-4f) look = t.forward();
  look = glm::normalize(look);
  // Yaw about +y, then pitch about +x (positive tips the view down).
  const glm::quat rot = glm::angleAxis(std::atan2(look.x, look.z), glm::vec3(0, 1, 0)) *
                        glm::angleAxis(std::asin(std::clamp(-look.y, -1.0f, 1.0f)), glm::vec3(1, 0, 0));
  transform().setPositionAndRotation(pos, rot);
}

}  // namespace vehicle
