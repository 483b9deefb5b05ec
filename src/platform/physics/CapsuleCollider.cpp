/*
 * Builds a Bullet capsule along the chosen axis from a radius and an end-to-end height; setters
 * that really change a value ask for a rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <glm/common.hpp>

namespace engine {

void CapsuleCollider::setRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
  if (direction_ == axis) return;
  direction_ = axis;
  shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(glm::vec3 scale) const {
  const glm::vec3 s = glm::abs(scale);
  // The length follows the scale along the axis, the radius the larger of the other two.
  float along = s.y, across = std::max(s.x, s.z);
  if (direction_ == Axis::X) along = s.x, across = std::max(s.y, s.z);
  if (direction_ == Axis::Z) along = s.z, across = std::max(s.x, s.y);
  const float radius = std::max(std::abs(radius_) * across, 1e-3f);
  // Bullet's height excludes the caps: height 2 and radius 0.5 at scale 1 leave a cylinder of 1. A
  // height below the diameter clamps to 0, which leaves a sphere of the full radius.
  const float cylinder = std::max(std::abs(height_) * along - 2.0f * radius, 0.0f);
  switch (direction_) {
    case Axis::X: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case Axis::Z: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    // Y falls out to the return below, as Bullet's plain capsule already lies along Y.
    case Axis::Y: break;
  }
  return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace engine
