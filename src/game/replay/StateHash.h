#pragma once
// The state of a level run as one number: the car's pose and velocities, its
// nitrous gauge, the race clock, the attempt and nitrous counters and the
// coins the run has added, with the physics step and the game time. Two runs
// that drive the same hash the same, bit for bit; a replay compares them.

#include <cstdint>

namespace engine {
class Engine;
}

namespace replay {

/// `startBalance` is the coin balance the run started with.
std::uint64_t stateHash(engine::Engine& engine, int startBalance);

}  // namespace replay
