#pragma once
// Build indices of the game's scenes.

#include "game/state/GameConstant.h"

namespace scenes {

inline constexpr int kSplash = GameConstant::kSplashScene;
inline constexpr int kMenu = GameConstant::kMenuScene;
inline constexpr int kGameplay = GameConstant::kGameplayScene;

}  // namespace scenes
