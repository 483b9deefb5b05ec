#include "scenes/LevelStart.h"

#include "game/services/ConsentScript.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneIndex.h"

namespace scenes {

void startInLevel(engine::Engine& engine, int mode, int level, int vehicle) {
  GameConstant::selectedMode = mode;
  engine.store().setInt("Selected_level", level);
  engine.store().setInt("selectedCar", vehicle);
  engine.loadSceneNow(kSplash);
  // The menu's prompt is skipped: start the ads with the saved answer, or
  // non-personalised when the question was never answered.
  if (!ConsentScript::startWithSavedAnswer(engine)) ConsentScript::startWithoutAnswer(engine);
  engine.loadSceneNow(kGameplay);
}

}  // namespace scenes
