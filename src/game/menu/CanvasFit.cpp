/*
 * Sets the width-or-height match of each listed canvas from the current screen size, on enabling
 * and again on every update.
 */
#include "game/menu/CanvasFit.h"

#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"

void CanvasFit::onEnable() { fit(); }
void CanvasFit::update() { fit(); }

void CanvasFit::fit() {
  const float width = static_cast<float>(engine().device().screenWidth());
  const float height = static_cast<float>(engine().device().screenHeight());
  if (width <= 0 || height <= 0) return;
  for (const auto& canvas : canvases) {
    if (!canvas) continue;
    const glm::vec2 reference = canvas->referenceResolution;
    if (reference.x <= 0 || reference.y <= 0) continue;
    // At 1024x768 against a 1920x1080 reference, 1.33 is below 1.78, so the width is matched.
    canvas->matchWidthOrHeight = width / height < reference.x / reference.y ? 0.0f : 1.0f;
  }
}
