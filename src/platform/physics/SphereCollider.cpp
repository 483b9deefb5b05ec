/*
 * Builds a Bullet sphere from a radius and a scale, and signals a changed radius through
 * shapeChanged().
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

void SphereCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(glm::vec3 scale) const {
  const float s = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  // The floor keeps a zero radius or scale from collapsing the sphere; radius 0.5 under scale (1,
  // -3, 2) gives 1.5.
  return std::make_unique<btSphereShape>(std::max(std::abs(radius_) * s, 1e-3f));
}

}  // namespace engine
