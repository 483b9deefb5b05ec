/*
 * Builds a Bullet convex hull from object-space points, with the scale baked into each point.
 */
#include "platform/physics/ConvexMeshCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"

namespace engine {

void ConvexMeshCollider::setPoints(std::vector<glm::vec3> points) {
  points_ = std::move(points);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> ConvexMeshCollider::makeShape(glm::vec3 scale) const {
  if (points_.size() < 4) {
    spdlog::warn("ConvexMeshCollider on {}: {} points make no volume; left out of the physics world",
                 gameObject().name(), points_.size());
    // On null, PhysicsWorld::join returns before marking the collider as joined.
    return nullptr;
  }
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false skips the bounds update per point; recalcLocalAabb does it once after the loop.
  for (const glm::vec3& p : points_) hull->addPoint(bullet::toBt(p * scale), false);
  hull->recalcLocalAabb();
  hull->optimizeConvexHull();
  return hull;
}

}  // namespace engine
