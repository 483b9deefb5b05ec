#include "game/menu/SplashVideo.h"
#include "game/services/BigBannerAd.h"
#include "platform/engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

void buildSplashScene(engine::Scene& scene) {
  scene.createObject("SplashVideo").addComponent<SplashVideo>();
  // The large banner's owner lives from here on, across every scene load.
  scene.createObject("BigBannerAd").addComponent<BigBannerAd>();
}

}  // namespace scenes
