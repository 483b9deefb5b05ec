#pragma once
// The exact triangles of a piece of scenery (a curved, banked road; a quarter
// pipe): for static objects only. On an object that moves with a rigid body
// it is left out of the world with a warning, since a body's shape must be
// convex.
//
// Its tree over thousands of triangles is the long part of joining the
// physics world: the step that joins a level's colliders makes their trees on
// worker threads, side by side (a scene's first frame is drawn before that
// step, and keeps its cores). The tree is made from the triangles alone, so
// it is the same whichever thread made it.

#include <atomic>
#include <future>
#include <memory>

#include "platform/engine/render/MeshGeometry.h"
#include "platform/physics/Collider.h"

namespace engine {

class TriangleMeshCollider : public Collider {
public:
  ~TriangleMeshCollider() override;

  const std::shared_ptr<const MeshGeometry>& geometry() const { return geometry_; }
  /// The triangles in object space, metres, usually the ones the object draws.
  void setGeometry(std::shared_ptr<const MeshGeometry> geometry);

protected:
  void aboutToJoin() override;
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

private:
  /// Starts making the tree for the collider's scale now, unless it is under way.
  void startAhead();
  /// Forgets a tree being made ahead (one not begun is never made).
  void dropAhead();

  std::shared_ptr<const MeshGeometry> geometry_;
  /// The shape being made ahead, for the scale `aheadScale_`.
  mutable std::future<std::unique_ptr<btCollisionShape>> ahead_;
  glm::vec3 aheadScale_{1.0f};
  std::shared_ptr<std::atomic<bool>> aheadDropped_;
};

}  // namespace engine
