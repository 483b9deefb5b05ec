#pragma once
// A full-screen effect the renderer draws over the active camera's image
// while the component is enabled, e.g. the speed-streak "boost" effect.

#include <string>

#include "platform/engine/Component.h"

namespace engine {

class ScreenEffect : public Component {
public:
  std::string kind = "boost";
  float intensity = 1.0f;  ///< 0..1; 0 draws nothing
};

}  // namespace engine
