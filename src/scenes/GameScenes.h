#pragma once
// Registers the splash, menu and gameplay scenes with the engine, by build index.

namespace engine {
class Engine;
}

namespace scenes {

void registerGameScenes(engine::Engine& engine);

}  // namespace scenes
