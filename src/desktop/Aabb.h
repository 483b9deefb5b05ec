#pragma once
// An axis-aligned box: a mesh's extent in its own space, or a placed
// mesh's extent in the world, for culling what the camera cannot see.

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace desktop {

struct Aabb {
  glm::vec3 min{0.0f};  ///< metres
  glm::vec3 max{0.0f};

  glm::vec3 centre() const { return (min + max) * 0.5f; }
  glm::vec3 halfExtents() const { return (max - min) * 0.5f; }

  /// The smallest box round this one carried by `m` (rotated, scaled, moved).
  Aabb transformed(const glm::mat4& m) const {
    const glm::vec3 c = glm::vec3(m * glm::vec4(centre(), 1.0f));
    const glm::vec3 h = halfExtents();
    glm::vec3 e(0.0f);
    for (int row = 0; row < 3; ++row) {
      e[row] = std::abs(m[0][row]) * h.x + std::abs(m[1][row]) * h.y + std::abs(m[2][row]) * h.z;
    }
    return {c - e, c + e};
  }
};

}  // namespace desktop
