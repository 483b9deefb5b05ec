#pragma once
// What a level's cutscene object holds besides the level's own shots: the
// scripted opening (driver, phone call, dialogue, its camera and canvas) or
// the opening shots with their passenger figures, as the level file says.

#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "scenes/levels/LevelBuilder.h"

class LevelArchitechture;

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace scenes {

struct LevelData;

class CutsceneDressing {
public:
  /// Builds under `cutscene` (the level's cutscene root) and tells `arch`
  /// about a scripted opening. The opening's parked car is `playerCar`'s
  /// model (a stand-in taxi when it is empty).
  static void build(engine::Scene& scene, engine::GameObject& cutscene, const LevelData& level, LevelArchitechture& arch,
                    const CarModelBuilder& playerCar = {});

  /// The scene shown between a mode 1 finish and its results: the level's
  /// passenger waiting past the finish, a camera on the car, the coin picture.
  /// Built inactive under the level's root, named "EndScene"; the car that
  /// stands in for the hidden player's car is `playerCar`'s model.
  static engine::GameObject& buildEndingScene(engine::Scene& scene, engine::GameObject& levelRoot, const LevelData& level,
                                              const CarModelBuilder& playerCar = {});

  /// The skip controls of these levels' scripted openings.
  static std::vector<engine::Button*> skipControls(const std::vector<engine::Ref<engine::GameObject>>& levels);

  /// Gives the scripted openings of these levels the gameplay scene's
  /// controls they hide and show again.
  static void wireControls(const std::vector<engine::Ref<engine::GameObject>>& levels, engine::GameObject& gameControls,
                           engine::GameObject& skipButton, engine::GameObject& pauseButton);
};

}  // namespace scenes
