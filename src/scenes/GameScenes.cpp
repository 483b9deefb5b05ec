#include "scenes/GameScenes.h"

#include "game/menu/SplashVideo.h"
#include "platform/engine/Engine.h"
#include "scenes/SceneIndex.h"

namespace scenes {
namespace {

void buildSplash(engine::Scene& scene) { scene.createObject("SplashVideo").addComponent<SplashVideo>(); }

// The menu and gameplay scenes get their objects as their features land.
void buildMenu(engine::Scene&) {}
void buildGameplay(engine::Scene&) {}

}  // namespace

void registerGameScenes(engine::Engine& engine) {
  engine.registerScene(kSplash, "Splash", buildSplash);
  engine.registerScene(kMenu, "Menu", buildMenu);
  engine.registerScene(kGameplay, "GamePlay", buildGameplay);
}

}  // namespace scenes
