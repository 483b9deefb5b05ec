#pragma once
// Turns a validated level file into the level's objects in a scene: track
// pieces with colliders, tagged trigger volumes, checkpoints, fall volumes,
// the spawn and start points, the directional light, the opening cutscene and
// the level description the gameplay controller reads. The level's root is
// left inactive; the controller activates the level it plays.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

/// Builds the player's car as a picture (nothing that drives or collides)
/// under `parent`, standing on its wheels at the parent's origin and facing
/// its +z: the car the cutscenes show.
using CarModelBuilder = std::function<engine::GameObject&(engine::Scene&, engine::GameObject& parent, const std::string& name)>;

class LevelBuilder {
public:
  /// Builds under an awake hold, so every component wakes with its settings
  /// in place. Without `playerCar` (a level shown with no player, as behind
  /// the menu) the cutscenes show a stand-in car.
  static engine::GameObject& build(engine::Scene& scene, const LevelData& level, const CarModelBuilder& playerCar = {});
  /// The name of a level's root object: "Level_<mode>_<number>".
  static std::string rootName(const LevelData& level);

  // The parts build() is made of, for a view that builds again only what
  // changed (the track builder's preview). Given the same level they make
  // exactly what build() makes.

  /// Level piece `index` under the "Track" object (the ground plane is not
  /// drawn: the terrain draws it), sharing the shelf's materials.
  static void addTrackPiece(engine::Scene& scene, engine::GameObject& track, const LevelData& level, std::size_t index,
                            SurfaceMaterialShelf& materials);
  /// The terrain's tiles under the "Terrain" object, round `ground`;
  /// `traced` is each track run as RoadCentreline traces it.
  static void addTerrainTiles(engine::Scene& scene, engine::GameObject& terrain, const LevelData& level, const TrackPiece& ground,
                              const std::vector<std::vector<SegmentPath>>& traced);
  /// Under the "Volumes" object: tagged volume, checkpoint and fall volume `index`.
  static void addTaggedVolume(engine::Scene& scene, engine::GameObject& volumes, const LevelData& level, std::size_t index);
  static void addCheckpoint(engine::Scene& scene, engine::GameObject& volumes, const LevelData& level, std::size_t index);
  static void addFallVolume(engine::Scene& scene, engine::GameObject& volumes, const LevelData& level, std::size_t index);
  /// Sets what follows from the level on the root build() made and on its
  /// spawn point, start point and sun: where they stand, the lighting, the
  /// floor, the driving line and the medal times.
  static void describe(engine::GameObject& root, const LevelData& level);
};

}  // namespace scenes
