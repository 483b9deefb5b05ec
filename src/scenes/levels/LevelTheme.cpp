#include "scenes/levels/LevelTheme.h"

namespace scenes {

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
  if (!ground) return LevelTheme::Meadow;
  const std::string& t = ground->texture;
  if (t == "sand") return LevelTheme::Desert;
  if (t == "water") return LevelTheme::Coast;
  if (t == "concrete" || t == "asphalt" || t == "grid") return LevelTheme::City;
  if (t == "snow") return LevelTheme::Snow;
  if (t == "dirt") return LevelTheme::Quarry;
  if (t == "rock") return LevelTheme::Moon;
  return LevelTheme::Meadow;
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

}  // namespace scenes
