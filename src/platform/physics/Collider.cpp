/*
 * Ties a collider's lifetime and settings to its scene's PhysicsWorld: enabling queues it to join,
 * disabling or destruction takes it out, and changed settings are passed on only while world_ is
 * set.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // PhysicsWorld::leave clears world_, so destruction after onDisable does not leave twice.
  if (world_) world_->leave(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  shapeChanged();
}

void Collider::setCenter(glm::vec3 center) {
  if (center_ == center) return;
  center_ = center;
  shapeChanged();
}

void Collider::shapeChanged() {
  if (world_) world_->shapeChanged(*this);
}

void Collider::onEnable() {
  link_.collider = this;
  PhysicsWorld::of(gameObject().scene()).requestJoin(*this);
}

void Collider::onDisable() {
  if (world_) world_->leave(*this);
}

}  // namespace engine
