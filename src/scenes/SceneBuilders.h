#pragma once
// The builder of each scene: what a scene editor would have placed in it.

namespace engine {
class Scene;
}

namespace scenes {

void buildSplashScene(engine::Scene& scene);
void buildMenuScene(engine::Scene& scene);
void buildGameplayScene(engine::Scene& scene);
void buildBuilderScene(engine::Scene& scene);

}  // namespace scenes
