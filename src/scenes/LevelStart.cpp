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
  // Without the menu's prompt, a player who never answered gets no ad service.
  ConsentScript::startWithSavedAnswer(engine);
  engine.loadSceneNow(kGameplay);
}

}  // namespace scenes
