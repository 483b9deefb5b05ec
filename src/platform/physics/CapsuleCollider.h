#pragma once
// A capsule collider: a cylinder with half-sphere ends along one object axis.

#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
  enum class Axis { X, Y, Z };

  /// Metres.
  float radius() const { return radius_; }
  void setRadius(float radius);
  /// End to end, caps included, metres; at least twice the radius.
  float height() const { return height_; }
  void setHeight(float height);
  Axis direction() const { return direction_; }
  void setDirection(Axis axis);

protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Axis direction_ = Axis::Y;
};

}  // namespace engine
