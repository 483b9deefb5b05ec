#pragma once
// Turns a validated level file into the level's objects in a scene: track
// pieces with colliders, tagged trigger volumes, checkpoints, fall volumes,
// the spawn and start points, the directional light, the opening cutscene and
// the level description the gameplay controller reads. The level's root is
// left inactive; the controller activates the level it plays.

#include <string>

#include "scenes/levels/LevelData.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

class LevelBuilder {
public:
  /// Builds under an awake hold, so every component wakes with its settings in place.
  static engine::GameObject& build(engine::Scene& scene, const LevelData& level);
  /// The name of a level's root object: "Level_<mode>_<number>".
  static std::string rootName(const LevelData& level);
};

}  // namespace scenes
