#pragma once
// A rigid body: the object moves under forces, gravity and contacts. Its
// solid colliders (on the object and on descendants without a body of their
// own) make up its shape.
//
// Transform and body stay in step both ways: after each physics step the
// object takes the body's pose; an object moved by code between steps
// (transform setters) moves its body at the next step. A kinematic body is
// placed exactly where its object is and is never moved by the simulation; a
// dynamic body is teleported there and keeps its velocity.
//
// The body is in the physics world while it is enabled on an active object;
// it joins at the next physics step. Its settings and velocities can be set
// at any time, in the world or not.

#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsLink.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
public:
  Rigidbody();
  ~Rigidbody() override;

  /// Kilograms; values that are not positive and finite are refused with a warning.
  float mass() const { return mass_; }
  void setMass(float kilograms);
  /// Making a body kinematic stops it where it is: its velocities become zero.
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  /// Centre of mass in object space, metres. A lower centre keeps cars upright.
  glm::vec3 centerOfMass() const { return centerOfMass_; }
  void setCenterOfMass(glm::vec3 local);
  /// Share of the linear / angular velocity lost per second, 0..1.
  float linearDamping() const { return linearDamping_; }
  float angularDamping() const { return angularDamping_; }
  void setDamping(float linear, float angular);
  /// A body that never falls asleep at rest (vehicles, anything driven by input).
  void setNeverSleep(bool on);

  /// World space, metres per second.
  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  /// World space, radians per second.
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 w);
  /// Velocity of the body's material at a world point, metres per second.
  glm::vec3 pointVelocity(glm::vec3 worldPoint) const;

  /// Forces act during the next physics step; impulses and velocity changes
  /// at once. No effect on a kinematic body. Any of them wakes a sleeping body.
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  /// A force in the object's own axes.
  void addRelativeForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();

  /// Sum of the contact impulses that pushed this body during the last
  /// physics step, newton-seconds (how hard it hit something).
  float lastContactImpulse() const { return contactImpulse_; }
  /// In the physics world (joined at a physics step and not left since).
  bool inWorld() const { return joined_; }
  /// The world it is in or is waiting to join, or nullptr.
  PhysicsWorld* world() const { return world_; }

  /// For kits built on Bullet (the vehicle kit): the body itself.
  btRigidBody& bulletBody() const { return *body_; }

  void onEnable() override;
  void onDisable() override;

private:
  friend class PhysicsWorld;
  friend class Collider;

  void applyMassProperties();
  /// The solid collider of a compound child, or the first one for an unknown child.
  Collider* solidAt(int child) const {
    if (solids_.empty()) return nullptr;
    return child >= 0 && static_cast<std::size_t>(child) < solids_.size() ? solids_[child] : solids_.front();
  }

  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  bool neverSleep_ = false;
  glm::vec3 centerOfMass_{0.0f};
  float linearDamping_ = 0.0f;
  float angularDamping_ = 0.05f;
  float contactImpulse_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  bool joined_ = false;
  bool pending_ = false;
  bool shapeDirty_ = true;
  std::size_t slot_ = 0;
  std::uint64_t stamp_ = 0;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;
  std::unique_ptr<btRigidBody> body_;
  /// Solid colliders in the compound, in child order.
  std::vector<Collider*> solids_;
  /// Trigger colliders that move with this body.
  std::vector<Collider*> triggers_;
  PhysicsLink link_;
};

}  // namespace engine
