#pragma once
// The six planes of a view-projection's clip volume (a camera's, or the
// shadow map's box), in world space: a box wholly outside one of them
// cannot touch a pixel, so it is not drawn. The test is conservative: a box
// near a corner may be kept though it falls outside, never the other way.

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "desktop/Aabb.h"

namespace desktop {

class Frustum {
public:
  explicit Frustum(const glm::mat4& viewProjection);

  /// False only when the box lies wholly outside the volume.
  bool sees(const Aabb& box) const;

private:
  /// (normal, distance): a point p is inside when dot(normal, p) + distance >= 0.
  std::array<glm::vec4, 6> planes_;
};

}  // namespace desktop
