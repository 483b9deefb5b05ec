#pragma once
// A texture asset. Textures are drawn procedurally by the renderer from a
// pattern name and two colours, so headless runs need no image files.

#include <string>

#include "platform/engine/render/Color.h"

namespace engine {

struct Texture {
  std::string name;
  int width = 256;   ///< pixels
  int height = 256;  ///< pixels
  /// What the renderer draws, e.g. "solid", "checker", "stripes", "noise",
  /// "asphalt", "grid"; an unknown pattern draws as "solid" in colorA.
  std::string pattern = "solid";
  Color colorA = Color::white();
  Color colorB = Color::gray();
};

}  // namespace engine
