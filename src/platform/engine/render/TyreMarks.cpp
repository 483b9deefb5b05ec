/*
 * Checks, time-stamps and stores tyre-mark quads in a ring, bumping counters that tell readers
 * what changed.
 */
#include "platform/engine/render/TyreMarks.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void TyreMarks::add(const Quad& quad) {
  if (!finite(quad.fromLeft) || !finite(quad.fromRight) || !finite(quad.toLeft) || !finite(quad.toRight)) return;
  Quad q = quad;
  // std::clamp would let NaN through; infinity also becomes 0 here, not 1.
  q.strength = std::isfinite(q.strength) ? std::clamp(q.strength, 0.0f, 1.0f) : 0.0f;
  q.laidAt = static_cast<float>(engine_.time().time());
  quads_[next_] = q;
  next_ = (next_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
  ++version_;
}

void TyreMarks::clear() {
  // The old quads stay in the array; only the zero count marks them void.
  next_ = 0;
  count_ = 0;
  ++version_;
  ++wipes_;
}

}  // namespace engine
