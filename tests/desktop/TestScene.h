#pragma once
// A driving scene put together for the front end's tests, since the game's
// own scenes fill in elsewhere: one level's lighting and track pieces, a
// camera behind the start, the sun, a box car with four wheels, a boost
// flame, and a UI canvas with a title, buttons, a star and a countdown image.

#include <memory>

#include "platform/engine/Engine.h"
#include "scenes/levels/LevelData.h"

namespace desktop_testing {

/// The level of mode 0, number 1 from the game's level folder.
scenes::LevelData firstLevel();

struct TestScene {
  engine::GameObject* camera = nullptr;
  engine::GameObject* car = nullptr;
  engine::GameObject* playButton = nullptr;
  std::shared_ptr<int> playClicks = std::make_shared<int>(0);
};

/// Builds into the engine's active scene. `ui` adds the canvas.
TestScene buildTestScene(engine::Engine& engine, const scenes::LevelData& level, bool ui = true);

}  // namespace desktop_testing
