/*
 * Clips a segment against the box's three pairs of parallel faces, keeping the latest entry and
 * the earliest exit, then treats a start inside the box separately.
 */
#include "platform/physics/BoxRaycast.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

namespace engine {

std::optional<BoxRayHit> rayThroughBox(glm::vec3 from, glm::vec3 to, glm::vec3 halfExtents) {
  const glm::vec3 d = to - from;
  // NaN compares false everywhere below and would read as a start inside.
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(from[i]) || !std::isfinite(d[i])) return std::nullopt;
  }
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  glm::vec3 enterNormal{0.0f};
  for (int i = 0; i < 3; ++i) {
    const float h = halfExtents[i];
    if (d[i] == 0.0f) {
      if (std::abs(from[i]) > h) return std::nullopt;  // alongside the slab, outside it
      continue;
    }
    // With h = 1, going from -3 to 1 gives near = 0.5 and far = 1, entered through the negative
    // face.
    const float inv = 1.0f / d[i];
    float near = (-h - from[i]) * inv;
    float far = (h - from[i]) * inv;
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      enterNormal = glm::vec3(0.0f);
      enterNormal[i] = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    if (far < exit) exit = far;
  }
  // Misses if the slab intervals never overlap, the box lies behind the start, or entry comes
  // after the end.
  if (enter > exit || exit < 0.0f || enter > 1.0f) return std::nullopt;
  if (enter >= 0.0f) return BoxRayHit{enter, enterNormal};

  // Starting inside: the nearest face decides.
  int axis = 0;
  float depth = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    // Distance to the nearer face on this axis; on a tie the lower axis stays chosen.
    const float di = halfExtents[i] - std::abs(from[i]);
    if (di < depth) {
      depth = di;
      axis = i;
    }
  }
  glm::vec3 normal{0.0f};
  normal[axis] = from[axis] < 0.0f ? -1.0f : 1.0f;
  // A zero-length segment inside the box also misses here, since its dot product is 0.
  if (glm::dot(normal, d) >= 0.0f) return std::nullopt;
  return BoxRayHit{0.0f, normal};
}

}  // namespace engine
