#pragma once
// Starting a run straight in a level, past the menu: what the command line's
// --mode / --level / --vehicle do, and what tests of a level run use.

namespace engine {
class Engine;
}

namespace scenes {

/// Saves the selection as the menu would (mode, "Selected_level",
/// "selectedCar"), builds the splash scene for what lives across scenes,
/// starts the ad service with the player's earlier consent answer if there
/// is one, and builds the gameplay scene. Call outside a frame.
void startInLevel(engine::Engine& engine, int mode, int level, int vehicle);

}  // namespace scenes
