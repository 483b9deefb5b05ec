#pragma once
// The track builder's long levels for the benchmarks.

#include "game/builder/LevelDraft.h"

namespace bench {

/// A winding road of `count` pieces: straights, banked bends both ways,
/// ramps up and down, bridges, tunnels and jumps, with pickups and checkpoints.
builder::LevelDraft windingDraft(int count);

}  // namespace bench
