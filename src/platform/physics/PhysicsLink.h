#pragma once
// The one typed user pointer from Bullet back to our objects: every collision
// object the physics layer puts into Bullet carries a PhysicsLink, and nothing
// else is ever stored in Bullet's user pointer. It holds handles, so a
// callback that meets a destroyed component finds null instead of a dangling
// pointer.

#include "platform/engine/Ref.h"

class btCollisionObject;

namespace engine {

class Collider;
class Rigidbody;

struct PhysicsLink {
  /// The collider of a static or trigger collision object; null for a rigid body.
  Ref<Collider> collider;
  /// The rigid body of a rigid-body collision object, or the body a trigger moves with.
  Ref<Rigidbody> rigidbody;

  /// The link of a collision object put into Bullet by the physics layer, or nullptr.
  static const PhysicsLink* of(const btCollisionObject* object);
};

}  // namespace engine
