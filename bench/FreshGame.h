#pragma once
// A fresh game for a benchmark: the statics of the previous one cleared, a
// simulated clock, a save in memory, no sound device, the game's scenes
// registered and none loaded yet.

#include <memory>

namespace engine {
class Engine;
}

namespace bench {

std::unique_ptr<engine::Engine> freshGame();

}  // namespace bench
