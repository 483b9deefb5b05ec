#pragma once
// The living picture behind the main menu: the scenery of a level (its track
// pieces, sun, sky and ambient light) with a camera that circles it slowly.

namespace engine {
class Scene;
}

namespace scenes {

struct LevelData;
struct VehicleMaterials;

/// Builds the backdrop from `level`'s scenery; nothing of the level's game
/// objects (volumes, spawn, cutscene) is left running. The player's car
/// stands in it painted with `materials` (the showroom's, so a paint chosen
/// there shows on it too).
void buildMenuBackdrop(engine::Scene& scene, const LevelData& level, const VehicleMaterials& materials);
/// A plain sky and camera, for when no level file could be read.
void buildPlainBackdrop(engine::Scene& scene);

}  // namespace scenes
