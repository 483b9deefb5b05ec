#pragma once
// The colours the game's screens share, so the menu, the showroom and the
// driving display read as one game.

#include "platform/engine/render/Color.h"

namespace scenes::palette {

inline const engine::Color kPanel = engine::Color::rgb8(22, 27, 38, 235);
inline const engine::Color kOrange = engine::Color::rgb8(255, 160, 20);
inline const engine::Color kGreen = engine::Color::rgb8(60, 185, 95);
inline const engine::Color kBlue = engine::Color::rgb8(45, 130, 235);
inline const engine::Color kGrey = engine::Color::rgb8(105, 112, 128);
inline const engine::Color kRed = engine::Color::rgb8(225, 60, 55);
inline const engine::Color kInk = engine::Color::rgb8(215, 222, 235);

}  // namespace scenes::palette
