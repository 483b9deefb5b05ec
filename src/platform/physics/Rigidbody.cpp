/*
 * Keeps one Bullet rigid body for a game object and passes settings, velocities and forces
 * straight to it. The btRigidBody exists from construction, so setters work before it joins a
 * world; enabling asks the world for a join, which comes with a later step. Once joined, kinematic
 * and gravity changes go through the world, while a new centre of mass only marks the shape for
 * rebuilding. Velocity and force calls do nothing on a kinematic body and wake a dynamic one.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

// Bullet's user pointer leads to link_, through which the world gets from a contact back to this
// component, so link_ must live as long as body_.
Rigidbody::Rigidbody() : empty_(std::make_unique<btEmptyShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), btVector3(1, 1, 1));
  body_ = std::make_unique<btRigidBody>(info);
  link_.rigidbody = this;
  body_->setUserPointer(&link_);
  body_->setDamping(linearDamping_, angularDamping_);
}

// Leaving happens here because body_ and its shape are destroyed only after this destructor's own
// code has run.
Rigidbody::~Rigidbody() {
  if (world_) world_->leave(*this);
}

void Rigidbody::onEnable() { PhysicsWorld::of(gameObject().scene()).requestJoin(*this); }

void Rigidbody::onDisable() {
  if (world_) world_->leave(*this);
}

void Rigidbody::setMass(float kilograms) {
  // Written as a negated comparison so that NaN is refused along with zero and negatives; Bullet
  // would take a zero mass as static.
  if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
    spdlog::warn("Rigidbody on {}: mass {} refused, keeping {}", gameObject().name(), kilograms, mass_);
    return;
  }
  mass_ = kilograms;
  applyMassProperties();
}

void Rigidbody::setKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Leftover motion is cleared now, since setVelocity and setAngularVelocity ignore a kinematic
  // body.
  if (kinematic_) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
  }
  if (world_ && joined_) {
    world_->bodySettingsChanged(*this);
  } else {
    applyMassProperties();
  }
}

void Rigidbody::setUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  if (world_ && joined_) {
    world_->bodySettingsChanged(*this);  // re-adding takes the world's gravity again
  }
}

void Rigidbody::setCenterOfMass(glm::vec3 local) {
  if (centerOfMass_ == local) return;
  centerOfMass_ = local;
  // Until the world rebuilds the shape, forces and pointVelocity still work about the old centre.
  shapeDirty_ = true;
}

void Rigidbody::setDamping(float linear, float angular) {
  // std::clamp would let NaN through, so non-finite input becomes 0 first: 1.5 gives 1, but
  // infinity gives 0.
  linearDamping_ = std::clamp(std::isfinite(linear) ? linear : 0.0f, 0.0f, 1.0f);
  angularDamping_ = std::clamp(std::isfinite(angular) ? angular : 0.0f, 0.0f, 1.0f);
  body_->setDamping(linearDamping_, angularDamping_);
}

void Rigidbody::setNeverSleep(bool on) {
  neverSleep_ = on;
  // Forced, because plain setActivationState cannot leave DISABLE_DEACTIVATION.
  body_->forceActivationState(on ? DISABLE_DEACTIVATION : ACTIVE_TAG);
}

void Rigidbody::applyMassProperties() {
  if (kinematic_) {
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body_->setMassProps(0.0f, btVector3(0, 0, 0));
    // Asleep while code leaves it where it is (PhysicsWorld::moveMovedObjects).
    body_->forceActivationState(neverSleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  } else {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    btVector3 inertia(1, 1, 1);
    // A solid ball has 0.4 * m * r²; with r = 0.5 that is 0.1 * m, so 20 kg gives 2 about each
    // axis.
    if (solids_.empty()) {
      // A body with no solid shape: inertia of a ball of half a metre.
      inertia *= 0.1f * mass_;
    } else {
      body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    }
    body_->setMassProps(mass_, inertia);
    body_->forceActivationState(neverSleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  }
  // setMassProps changes only the local inertia; the world-space tensor that addTorque reads is
  // refreshed here.
  body_->updateInertiaTensor();
}

glm::vec3 Rigidbody::velocity() const { return toGlm(body_->getLinearVelocity()); }
void Rigidbody::setVelocity(glm::vec3 v) {
  if (kinematic_) return;
  body_->setLinearVelocity(toBt(v));
  body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return toGlm(body_->getAngularVelocity()); }
void Rigidbody::setAngularVelocity(glm::vec3 w) {
  if (kinematic_) return;
  body_->setAngularVelocity(toBt(w));
  body_->activate(true);
}

glm::vec3 Rigidbody::pointVelocity(glm::vec3 worldPoint) const {
  // Bullet wants the arm from the centre of mass: spin (0, 2, 0) at arm (1, 0, 0) adds (0, 0, -2).
  return toGlm(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = toBt(force);
  // The first two modes add up until the step; the last two change velocity at once. With mass 2
  // and input 6, Force gives 3 m/s², Impulse 3 m/s and VelocityChange 6 m/s.
  switch (mode) {
    case ForceMode::Force: body_->applyCentralForce(f); break;
    case ForceMode::Acceleration: body_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: body_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: body_->setLinearVelocity(body_->getLinearVelocity() + f); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeForce(glm::vec3 force, ForceMode mode) {
  addForce(transform().rotation() * force, mode);
}

void Rigidbody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
  if (kinematic_) return;
  const btVector3 f = toBt(force);
  const btVector3 arm = toBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: body_->applyForce(f, arm); break;
    case ForceMode::Acceleration: body_->applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: body_->applyImpulse(f, arm); break;
    // The centre of mass changes speed by exactly `force`; an off-centre arm adds spin on top.
    case ForceMode::VelocityChange: body_->applyImpulse(f * mass_, arm); break;
  }
  body_->activate(true);
}

void Rigidbody::addTorque(glm::vec3 torque, ForceMode mode) {
  // Must come before the inverse below: a kinematic body's inverse inertia is zero and cannot be
  // inverted.
  if (kinematic_) return;
  const btVector3 t = toBt(torque);
  // Mass-independent modes go through the inertia tensor: I = inverse(I^-1).
  const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
  switch (mode) {
    case ForceMode::Force: body_->applyTorque(t); break;
    case ForceMode::Acceleration: body_->applyTorque(inertia * t); break;
    case ForceMode::Impulse: body_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: body_->setAngularVelocity(body_->getAngularVelocity() + t); break;
  }
  body_->activate(true);
}

void Rigidbody::addRelativeTorque(glm::vec3 torque, ForceMode mode) {
  addTorque(transform().rotation() * torque, mode);
}

bool Rigidbody::isSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }
void Rigidbody::wakeUp() { body_->activate(true); }

}  // namespace engine
