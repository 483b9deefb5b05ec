#pragma once
// The exact triangles of a piece of scenery (a curved, banked road; a quarter
// pipe): for static objects only. On an object that moves with a rigid body
// it is left out of the world with a warning, since a body's shape must be
// convex.

#include <memory>

#include "platform/engine/render/MeshGeometry.h"
#include "platform/physics/Collider.h"

namespace engine {

class TriangleMeshCollider : public Collider {
public:
  const std::shared_ptr<const MeshGeometry>& geometry() const { return geometry_; }
  /// The triangles in object space, metres, usually the ones the object draws.
  void setGeometry(std::shared_ptr<const MeshGeometry> geometry);

protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;
  bool takesLongToShape() const override { return true; }

private:
  std::shared_ptr<const MeshGeometry> geometry_;
};

}  // namespace engine
