#pragma once
// The local ad services' cards advertise this game's own content: a level
// of either mode to try and the vehicles in the showroom, in turn.

namespace engine {
class Engine;
}

namespace scenes {

struct LevelSet;

/// Gives the ad services the house ads for `levels` and the vehicles; the
/// level being played (`playingMode`, `playingNumber`), if any, is left out:
/// an ad for it would tell the player nothing.
void advertiseOwnContent(engine::Engine& engine, const LevelSet& levels, int playingMode = -1, int playingNumber = -1);

}  // namespace scenes
