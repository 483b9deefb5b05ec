#pragma once
// Turns a validated level file into the level's objects in a scene: track
// pieces with colliders, tagged trigger volumes, checkpoints, fall volumes,
// the spawn and start points, the directional light, the opening cutscene and
// the level description the gameplay controller reads. The level's root is
// left inactive; the controller activates the level it plays.

#include <functional>
#include <string>

#include "scenes/levels/LevelData.h"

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
};

}  // namespace scenes
