#pragma once
// The exact meeting of a ray with a box, in the box's own frame.
//
// Bullet casts a ray at a box as a convex sweep: some thousand instructions a
// ray, a hit up to a millimetre off, and the box's edges rounded by its
// collision margin. Wheels and cameras cast rays at road boxes every step, so
// PhysicsWorld::raycast answers boxes with this test instead.

#include <optional>

#include <glm/vec3.hpp>

namespace engine {

struct BoxRayHit {
  float fraction = 0.0f;  ///< 0 at `from`, 1 at `to`
  glm::vec3 normal{0.0f};  ///< the face's outward normal, in the box's frame
};

/// Where the segment from `from` to `to` first enters the box centred on the
/// origin with half extents `halfExtents`. A segment that starts inside the
/// box hits at fraction 0 on the nearest face if it heads inwards through that
/// face, and misses if it heads out through it. A segment with a
/// non-finite end misses.
std::optional<BoxRayHit> rayThroughBox(glm::vec3 from, glm::vec3 to, glm::vec3 halfExtents);

}  // namespace engine
