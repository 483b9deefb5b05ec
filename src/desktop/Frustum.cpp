#include "desktop/Frustum.h"

#include <glm/geometric.hpp>

namespace desktop {

Frustum::Frustum(const glm::mat4& viewProjection) {
  // Each clip plane is a sum or difference of the matrix's fourth row and
  // one of the others (-w <= x, y, z <= w).
  const glm::mat4 t = glm::transpose(viewProjection);
  planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::sees(const Aabb& box) const {
  const glm::vec3 c = box.centre(), h = box.halfExtents();
  for (const glm::vec4& p : planes_) {
    const glm::vec3 n(p);
    // The box's corner farthest along the plane's normal, as a distance.
    const float reach = std::abs(n.x) * h.x + std::abs(n.y) * h.y + std::abs(n.z) * h.z;
    if (glm::dot(n, c) + p.w + reach < 0.0f) return false;
  }
  return true;
}

}  // namespace desktop
