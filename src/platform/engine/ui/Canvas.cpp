/*
 * Converts between screen pixels and canvas units through one scale factor, which canvasSize() and
 * toCanvasPoint() divide by, and lists the root canvases bottom first for drawing and hit testing.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

float Canvas::scaleFactor(glm::vec2 screenSize) const {
  if (scaleMode == ScaleMode::ConstantPixelSize) return 1.0f;
  if (screenSize.x <= 0 || screenSize.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  // Blend in log space, so that half way between width and height is fair
  // to both whatever the aspect.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a 1280x720 reference, a 2560x720 screen and a match of 0.5, the logs are 1 and 0, their
  // blend is 0.5, and the factor is about 1.41.
  const float logWidth = std::log2(screenSize.x / referenceResolution.x);
  const float logHeight = std::log2(screenSize.y / referenceResolution.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

bool Canvas::isRoot() const {
  const Transform* parent = transform().parent();
  return !parent || parent->gameObject().getComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::rootOf(const GameObject& object) { return object.getTopmostComponentInParent<Canvas>(); }

std::vector<Canvas*> Canvas::drawOrder(const Engine& engine) {
  std::vector<Canvas*> out;
  for (Canvas* c : engine.findObjectsOfType<Canvas>()) {
    if (c->isActiveAndEnabled() && c->isRoot()) out.push_back(c);
  }
  // Stable, so canvases with equal sortOrder keep the order the engine listed them in.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

}  // namespace engine
