#pragma once
// A sphere collider. Under a non-uniform scale it takes the largest axis.

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
  /// Metres.
  float radius() const { return radius_; }
  void setRadius(float radius);

protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

private:
  float radius_ = 0.5f;
};

}  // namespace engine
