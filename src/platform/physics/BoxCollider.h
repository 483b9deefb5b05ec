#pragma once
// A box collider: full extents in object space, centred on center().

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
  /// Full extents, metres.
  glm::vec3 size() const { return size_; }
  void setSize(glm::vec3 size);

protected:
  std::unique_ptr<btCollisionShape> makeShape(glm::vec3 scale) const override;

private:
  glm::vec3 size_{1.0f};
};

}  // namespace engine
