#include "scenes/levels/LevelTheme.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

namespace scenes {

LevelTheme themeOfTexture(const std::string& t) {
  if (t == "sand") return LevelTheme::Desert;
  if (t == "water") return LevelTheme::Coast;
  if (t == "concrete" || t == "asphalt" || t == "grid") return LevelTheme::City;
  if (t == "snow") return LevelTheme::Snow;
  if (t == "dirt") return LevelTheme::Quarry;
  if (t == "rock") return LevelTheme::Moon;
  return LevelTheme::Meadow;
}

const TrackPiece* groundPlane(const LevelData& level) {
  const TrackPiece* widest = nullptr;
  for (const TrackPiece& p : level.pieces) {
    if (p.shape != PieceShape::Plane) continue;
    if (!widest || p.size.x * p.size.z > widest->size.x * widest->size.z) widest = &p;
  }
  return widest;
}

LevelTheme themeOf(const LevelData& level) {
  const TrackPiece* ground = groundPlane(level);
  return ground ? themeOfTexture(ground->texture) : LevelTheme::Meadow;
}

ThemeAir airOf(LevelTheme theme) {
  switch (theme) {
    case LevelTheme::Meadow: return {0.0017f, 0.45f};
    case LevelTheme::Desert: return {0.0016f, 0.15f};
    case LevelTheme::Coast: return {0.0018f, 0.5f};
    case LevelTheme::City: return {0.0021f, 0.35f};
    case LevelTheme::Snow: return {0.0022f, 0.6f};
    case LevelTheme::Quarry: return {0.0019f, 0.3f};
    // No air on the moon: a clear black sky and only a little haze, so
    // that the far hills still part from the sky.
    case LevelTheme::Moon: return {0.0012f, 0.0f};
  }
  return {0.0017f, 0.4f};
}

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
    g.theme = themeOfTexture(p.texture);
    g.piece = i;
    best = g;
  }
  return best;
}

}  // namespace scenes
