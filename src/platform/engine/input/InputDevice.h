#pragma once
// The kinds of device a player drives with. The game shows the controls and
// hints of the one used last: on-screen pedals to a finger, key names to a
// keyboard player, pad buttons to a pad player.

namespace engine {

enum class InputDevice { Keys, Pad, Touch };

}  // namespace engine
