#include "scenes/levels/LevelTheme.h"

#include <cmath>

#include <glm/trigonometric.hpp>

namespace scenes {
namespace {

LevelTheme themeOfPattern(const std::string& pattern) {
  if (pattern == "sand") return LevelTheme::Desert;
  if (pattern == "snow") return LevelTheme::Snow;
  if (pattern == "concrete" || pattern == "asphalt" || pattern == "grid") return LevelTheme::City;
  if (pattern == "dirt") return LevelTheme::Quarry;
  if (pattern == "rock") return LevelTheme::Barren;
  if (pattern == "water") return LevelTheme::Water;
  return LevelTheme::Meadow;
}

}  // namespace

bool LevelGround::contains(glm::vec2 xz, float margin) const {
  const float a = glm::radians(yaw);
  const glm::vec2 d = xz - glm::vec2(centre.x, centre.z);
  // Into the ground's own axes: its x is (cos, -sin), its z (sin, cos) in world x, z.
  const float localX = d.x * std::cos(a) - d.y * std::sin(a);
  const float localZ = d.x * std::sin(a) + d.y * std::cos(a);
  return std::abs(localX) <= halfSize.x - margin && std::abs(localZ) <= halfSize.y - margin;
}

std::optional<LevelGround> groundOf(const LevelData& level) {
  std::optional<LevelGround> best;
  float bestArea = 0;
  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    const TrackPiece& p = level.pieces[i];
    if (p.shape != PieceShape::Box && p.shape != PieceShape::Plane) continue;
    // Only a level piece is ground one can stand things on.
    if (std::abs(p.place.rotation.x) > 0.5f || std::abs(p.place.rotation.z) > 0.5f) continue;
    const float area = p.size.x * p.size.z;
    // Ground is wide: a road slab or a wall is not where trees grow.
    if (area <= bestArea || std::min(p.size.x, p.size.z) < 60.0f) continue;
    bestArea = area;
    LevelGround g;
    g.centre = p.place.position + glm::vec3(0, p.shape == PieceShape::Box ? p.size.y / 2 : 0.0f, 0);
    g.halfSize = {p.size.x / 2, p.size.z / 2};
    g.yaw = p.place.rotation.y;
    g.theme = themeOfPattern(p.texture);
    g.piece = i;
    best = g;
  }
  return best;
}

}  // namespace scenes
