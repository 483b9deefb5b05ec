#pragma once
// Build indices of the game's scenes.

namespace scenes {

inline constexpr int kSplash = 0;
inline constexpr int kMenu = 1;
inline constexpr int kGameplay = 2;

}  // namespace scenes
