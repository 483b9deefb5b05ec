#pragma once
// Ambient occlusion baked into a mesh's vertex colours once, when it is
// built, so it costs a frame nothing: less of the sky reaches the foot of a
// solid, where it meets the ground or the piece it stands on, nor faces
// that look down (a tree's canopy seen from under it, a platform's
// underside). Works in the mesh's own frame, y up; `Vertex` has `position`,
// `normal` and `color` (glm::vec3).

#include <algorithm>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// How much sky a point of a solid sees: `height` metres over the solid's
/// foot, on a face whose normal's up part is `normalY`; `reach` metres is
/// the height over which the foot's shade fades out. 0.6 .. 1.
inline float skyReaching(float height, float normalY, float reach) {
  const float t = std::clamp(height / std::max(reach, 1e-3f), 0.0f, 1.0f);
  const float foot = 0.62f + 0.38f * t * t * (3.0f - 2.0f * t);
  const float facingDown = std::max(-normalY, 0.0f);
  return foot * (1.0f - 0.3f * facingDown);
}

template <class Vertex>
void bakeAmbientOcclusion(std::vector<Vertex>& vertices) {
  if (vertices.empty()) return;
  float low = vertices.front().position.y, high = low;
  for (const Vertex& v : vertices) low = std::min(low, v.position.y), high = std::max(high, v.position.y);
  // The shade climbs a third of the way up a solid, at most a metre and a half.
  const float reach = std::clamp((high - low) * 0.35f, 0.3f, 1.5f);
  for (Vertex& v : vertices) v.color *= skyReaching(v.position.y - low, v.normal.y, reach);
}

}  // namespace engine
