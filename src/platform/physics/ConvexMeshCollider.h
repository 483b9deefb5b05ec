#pragma once
// A convex hull around a set of points in object space (a ramp wedge, a car
// body). Concave meshes are made of several of these.

#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

class ConvexMeshCollider : public Collider {
public:
  /// Points in object space, metres. Fewer than four points make no volume:
  /// such a collider is left out of the world with a warning.
  const std::vector<glm::vec3>& points() const { return points_; }
  void setPoints(std::vector<glm::vec3> points);

protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

private:
  std::vector<glm::vec3> points_;
};

}  // namespace engine
