#pragma once
// Base of the collision shapes. A collider on an object with a Rigidbody (on
// the object itself or the nearest ancestor that has one) moves with that
// body; any other collider is static and follows its object's transform when
// the object is moved.
//
// A trigger collider pushes nothing: it reports which colliders overlap it.
// After each physics step, every component on the two objects (and on the
// object of a rigid body a collider moves with) gets onTriggerEnter(other)
// when a trigger begins to overlap another collider, and onTriggerExit(other)
// when the overlap ends. Two static colliders never report each other.
//
// A collider is in the physics world while it is enabled on an active object;
// it joins at the next physics step. Leaving the world (disabling the
// collider, deactivating or destroying its object) sends no exit event and
// forgets its overlaps, so an object activated again inside a trigger gets a
// new enter event. A collider re-parented under a different rigid body moves
// with it from the next time it is enabled.
//
// Shape settings (size, radius, centre, trigger flag) may be changed at any
// time; the world rebuilds the shape at the next step. The object's world
// scale is read when the shape is built.

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/physics/PhysicsLink.h"

class btCollisionShape;
class btCollisionObject;
struct btDbvtNode;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  /// Offset of the shape's centre from the object's origin, metres, in object space.
  glm::vec3 center() const { return center_; }
  void setCenter(glm::vec3 center);

  /// The rigid body this collider moves with, or nullptr while it is static
  /// or not in the world.
  Rigidbody* attachedRigidbody() const { return body_; }
  /// In the physics world (joined at a physics step and not left since).
  bool inWorld() const { return joined_; }

  void onEnable() override;
  void onDisable() override;

protected:
  Collider();
  /// The shape with its object's world scale applied, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const = 0;
  /// Called for each collider a physics step is about to join, for all of
  /// them before the first joins: a shape that is long to make can start
  /// being made on a worker, side by side with the others.
  virtual void aboutToJoin() {}
  /// Derived classes call this when a shape setting changes.
  void shapeChanged();

private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  PhysicsWorld* world_ = nullptr;  ///< the world it joined or is waiting to join
  Rigidbody* body_ = nullptr;      ///< the body it moves with, while joined
  bool joined_ = false;
  bool pending_ = false;
  bool inCompound_ = false;      ///< joined as part of its body's shape
  bool moveQueued_ = false;      ///< a static whose transform changed, to be placed again
  bool trigger_ = false;
  glm::vec3 center_{0.0f};
  std::uint32_t id_ = 0;           ///< unique within the world while joined
  std::size_t slot_ = 0;           ///< index in the world's or the body's list
  std::uint64_t stamp_ = 0;        ///< transform change stamp last seen
  std::unique_ptr<btCollisionShape> shape_;
  /// Own collision object of a static or trigger collider (not of one that
  /// is part of a rigid body's compound shape).
  std::unique_ptr<btCollisionObject> object_;
  /// A static trigger's place in the world's trigger tree (it is not in Bullet's world).
  btDbvtNode* leaf_ = nullptr;
  PhysicsLink link_;
};

}  // namespace engine
