/*
 * Gives the engine four scenes, each as an index, a name and the function that builds it, then
 * wires the recorder into that engine.
 */
#include "scenes/GameScenes.h"

#include "platform/engine/Engine.h"
#include "scenes/ReplayStart.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneIndex.h"

namespace scenes {

void registerGameScenes(engine::Engine& engine) {
  engine.registerScene(kSplash, "Splash", buildSplashScene);
  engine.registerScene(kMenu, "Menu", buildMenuScene);
  engine.registerScene(kGameplay, "GamePlay", buildGameplayScene);
  engine.registerScene(kBuilder, "Builder", buildBuilderScene);
  wireRecorder(engine);
}

}  // namespace scenes
