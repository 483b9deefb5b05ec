/*
 * Turns shared mesh geometry into a Bullet triangle shape for static objects. Setting the geometry
 * only stores it and signals the change; makeShape() later copies the triangles out with the scale
 * applied. A null result means there is no usable shape, and a warning has then been logged.
 */
#include "platform/physics/TriangleMeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

/// Bullet's tree shape only points at its triangles: this one keeps them.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
  // Bases are initialised before members, so mesh.get() is read before the move into mesh_ empties
  // the pointer.
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

}  // namespace

void TriangleMeshCollider::setGeometry(std::shared_ptr<const MeshGeometry> geometry) {
  geometry_ = std::move(geometry);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> TriangleMeshCollider::makeShape(glm::vec3 scale) const {
  if (gameObject().getComponentInParent<Rigidbody>()) {
    spdlog::warn("TriangleMeshCollider on {}: a moving body needs a convex shape; left out of the physics world",
                 gameObject().name());
    return nullptr;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  if (geometry_) {
    const auto& v = geometry_->vertices;
    const auto& idx = geometry_->indices;
    // An incomplete last triple is dropped: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      // A bad index costs only its own triangle and never reads past the vertices.
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
      mesh->addTriangle(bullet::toBt(v[idx[i]].position * scale), bullet::toBt(v[idx[i + 1]].position * scale),
                        bullet::toBt(v[idx[i + 2]].position * scale), false);
    }
  }
  // Catches null geometry, too few indices and triangles that were all skipped, before Bullet has
  // to build a tree over nothing.
  if (mesh->getNumTriangles() == 0) {
    spdlog::warn("TriangleMeshCollider on {}: no triangles; left out of the physics world", gameObject().name());
    return nullptr;
  }
  return std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
}

}  // namespace engine
