#include "platform/engine/Scene.h"
#include "scenes/SceneBuilders.h"

namespace scenes {

void buildGameplayScene(engine::Scene&) {}

}  // namespace scenes
