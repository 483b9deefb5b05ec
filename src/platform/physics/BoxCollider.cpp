/*
 * Builds Bullet's box from full extents and asks for a rebuild when they change.
 */
#include "platform/physics/BoxCollider.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <glm/common.hpp>

#include "platform/physics/BulletMath.h"

namespace engine {

namespace {
constexpr float kMinExtent = 1e-3f;  // a flat box still needs some thickness
}

void BoxCollider::setSize(glm::vec3 size) {
  if (size_ == size) return;
  size_ = size;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(glm::vec3 scale) const {
  // Bullet takes half extents; abs drops the sign of a mirroring scale, so size 2 at scale -3
  // gives 3.
  const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(kMinExtent));
  return std::make_unique<btBoxShape>(bullet::toBt(half));
}

}  // namespace engine
