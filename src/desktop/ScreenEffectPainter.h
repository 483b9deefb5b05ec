#pragma once
// Draws the enabled ScreenEffects over the 3D image, under the UI:
//   boost     speed streaks rushing out from the centre and a blue edge glow
//   flash     a white flash
//   fade      a black veil
//   vignette  dark edges
//   slowmo    warm, dark edges for a slow-motion shot
// each as strong as its intensity (0..1). An unknown kind draws nothing.

#include <glm/vec2.hpp>

#include "desktop/FoundComponents.h"

struct ImDrawList;

namespace engine {
class Engine;
class ScreenEffect;
}

namespace desktop {

class ScreenEffectPainter {
public:
  void draw(ImDrawList& list, const engine::Engine& engine, glm::vec2 screenSize);
  static bool knows(const char* kind);

private:
  FoundComponents<engine::ScreenEffect> effects_;
};

}  // namespace desktop
