#pragma once
// The look of each kind of scenery, made once per kind: trees, rocks, cones,
// tyre stacks, barrels, flags, crowd stands, billboards, buildings, water and
// clouds. Parts that take the item's own colour are painted (paint 1); the
// rest keep their natural colours.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/engine/render/MeshGeometry.h"
#include "scenes/levels/TrackLayout.h"

namespace scenes {

struct SceneryLook {
  std::shared_ptr<const engine::MeshGeometry> geometry;
  glm::vec3 defaultColor{1.0f};  ///< of the painted parts
  /// A solid the car hits, as a box in the item's space (size 0: none).
  glm::vec3 colliderCentre{0.0f}, colliderSize{0.0f};
  bool castsShadows = true;
};

class SceneryProps {
public:
  static SceneryLook look(SceneryKind kind);
};

}  // namespace scenes
