#pragma once
// The living picture behind the main menu: the scenery of a level (its track
// pieces, sun, sky and ambient light) with a camera that circles it slowly.

namespace engine {
class Scene;
}

namespace scenes {

struct LevelData;

/// Builds the backdrop from `level`'s scenery; nothing of the level's game
/// objects (volumes, spawn, cutscene) is left running.
void buildMenuBackdrop(engine::Scene& scene, const LevelData& level);
/// A plain sky and camera, for when no level file could be read.
void buildPlainBackdrop(engine::Scene& scene);

}  // namespace scenes
