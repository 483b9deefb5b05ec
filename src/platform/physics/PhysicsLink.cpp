/*
 * Reads a Bullet object's untyped user pointer back as a PhysicsLink; null gives null.
 */
#include "platform/physics/PhysicsLink.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

const PhysicsLink* PhysicsLink::of(const btCollisionObject* object) {
  return object ? static_cast<const PhysicsLink*>(object->getUserPointer()) : nullptr;
}

}  // namespace engine
