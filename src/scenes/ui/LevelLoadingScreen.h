#pragma once
// The screen on the way into a level: the game's title over a loading bar
// (runAnimation) that loads the gameplay scene in the background and hands
// over to it. Built inactive; showing it starts the load, once. The menu's
// showroom shows it at its drive control.

namespace engine {
class GameObject;
}

namespace scenes {

class UiBuilder;

/// Full-screen, drawn over the menu; returns the screen's root.
engine::GameObject& addLevelLoadingScreen(UiBuilder& ui);

}  // namespace scenes
