#pragma once
// The description of one level, on the level's root object: where the car
// starts, its lighting and its opening cutscene.

#include <memory>

#include "game/gameplay/Medal.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/render/Material.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class GamePlayScript_Handler;
class StartingCutScene;

class LevelArchitechture : public engine::Component {
public:
  engine::Ref<engine::Transform> spawnPoint;  ///< its local position and rotation place the car
  bool containsCutScene = false;
  bool isFirstLevel = false;  ///< the cutscene is the four-shot opening
  float delay = 0;            ///< seconds a single timed cutscene runs
  engine::Ref<engine::GameObject> cutscene;  ///< for a first level, children 0..3 are the shots
  engine::Ref<engine::GameObject> endCamera1;
  engine::Color skycolor;
  engine::Color equatorcolr;
  engine::Color groundcolor;
  engine::Color fog_Color;
  float fogDensity = 0.0f;  ///< per metre, exponential-squared; 0 leaves the air clear
  float cloudCover = 0.0f;  ///< 0 clear .. 1 overcast
  std::shared_ptr<engine::Material> skyBox;
  engine::Ref<engine::GameObject> directional_light;
  bool isNosAvailable = true;
  bool isRain = false;
  MedalTimes medals;  ///< seconds of driving each medal asks for
  engine::Ref<engine::GameObject> CutsceneCanvas;  ///< may be empty
  /// May be empty: the scripted opening on `cutscene`, with its own camera
  /// and timing. An answered call plays to its end and the car comes then;
  /// a call still unanswered when the level's own cutscene time
  /// (cutsceneSeconds()) runs out is given up, the opening ends as a skip
  /// ends it, and the car comes at that time.
  engine::Ref<StartingCutScene> startingCutScene;

  /// The four shots of a first level's opening, seconds of game time each.
  static constexpr double kFirstLevelShotSeconds[4] = {3, 5, 3, 5};
  /// How long the level's cutscene runs: the four shots of a first level,
  /// `delay` for any other.
  double cutsceneSeconds() const;

  /// The opening cutscene, run as a sequence of the gameplay controller;
  /// ends by initialising the vehicle unless the player skipped it.
  engine::Sequence cutSceneInitilized(GamePlayScript_Handler& controller);
};
