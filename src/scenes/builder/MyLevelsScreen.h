#pragma once
// "My levels" of one mode in the menu: a tile per level the player built
// (its name, whether it is verified, its best medal and time), played like
// any level through the showroom; "Edit" opens it in the builder, "Rename"
// and "Delete" ask first (MyLevelsList), and "New level" opens the builder
// on a fresh draft. Opened from the mode's level list.

#include <string>

namespace engine {
class GameObject;
}

class Menus_Script_Handler;

namespace scenes {

class UiBuilder;

/// Builds the screen (hidden) and the level list's "My levels" control that
/// opens it; returns the screen.
engine::GameObject& buildMyLevelsScreen(UiBuilder& ui, engine::GameObject& canvas, Menus_Script_Handler& menu, int mode,
                                        engine::GameObject& levelList);

}  // namespace scenes
