#pragma once
// Build indices of the game's scenes.

#include "game/state/GameConstant.h"

namespace scenes {

inline constexpr int kSplash = GameConstant::kSplashScene;
inline constexpr int kMenu = GameConstant::kMenuScene;
inline constexpr int kGameplay = GameConstant::kGameplayScene;
/// The track builder, opened from the main menu's "Build".
inline constexpr int kBuilder = 3;

}  // namespace scenes
