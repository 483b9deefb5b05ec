#pragma once
// A UI picture asset. Sprites are drawn procedurally by the front end from
// `kind`, so no image files are needed: "panel", "button", "star",
// "countdown-3", "icon-pause", "coin", ... An unknown kind draws as a plain
// rectangle in the tint.

#include <string>

#include "platform/engine/render/Color.h"

namespace engine {

struct Sprite {
  std::string name;
  int width = 64;   ///< native pixels, used by Image::setNativeSize()
  int height = 64;
  std::string kind;
  Color tint = Color::white();  ///< multiplied with the Image's colour
};

}  // namespace engine
