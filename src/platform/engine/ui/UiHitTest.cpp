/*
 * Finds the widget under a screen point. pick() walks the root canvases bottom to top, and visit()
 * searches each tree for the last object in drawing order that catches presses there. widgetFor()
 * then climbs from that object to the nearest active widget, so a press on a button's picture
 * reaches the button.
 */
#include "platform/engine/ui/UiHitTest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace engine {
namespace {

bool catchesPresses(const GameObject& go) {
  // interactable is not asked here, so a dimmed widget still covers what lies under it.
  for (const Selectable* s : go.getComponents<Selectable>()) {
    if (s->enabled()) return true;
  }
  if (const Image* image = go.getComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
  if (const Text* text = go.getComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
  return false;
}

// Depth first in child order, which is drawing order: the last hit is on top.
void visit(const GameObject& go, glm::vec2 canvasSize, glm::vec2 point, const GameObject*& top) {
  if (!go.activeInHierarchy() || go.destroyQueued()) return;
  if (catchesPresses(go) && RectTransform::computeRect(go, canvasSize).contains(point)) top = &go;
  // Children are visited even when the point misses the parent, because they may extend outside
  // its rect.
  for (const Transform* child : go.transform().children()) visit(child->gameObject(), canvasSize, point, top);
}

Selectable* widgetFor(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    for (Selectable* s : t->gameObject().getComponents<Selectable>()) {
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

}  // namespace

UiHitTest::Hit UiHitTest::pick(const Engine& engine, glm::vec2 screenSize, glm::vec2 screenPoint) {
  const GameObject* top = nullptr;
  glm::vec2 topCanvasSize(0.0f), topPoint(0.0f);
  for (const Canvas* canvas : Canvas::drawOrder(engine)) {
    const glm::vec2 size = canvas->canvasSize(screenSize);
    const glm::vec2 point = canvas->toCanvasPoint(screenSize, screenPoint);
    // Starts empty for each canvas, so a miss on an upper canvas leaves the lower one's hit in
    // place.
    const GameObject* found = nullptr;
    visit(canvas->gameObject(), size, point, found);
    if (found) {
      top = found;
      topCanvasSize = size;
      topPoint = point;
    }
  }
  Hit hit;
  if (!top) return hit;
  Selectable* widget = widgetFor(*top);
  if (!widget || !widget->interactable) return hit;
  hit.widget = widget;
  // The widget's own rect, not that of the child hit, since Slider::valueAt() measures along the
  // slider.
  hit.rect = RectTransform::computeRect(widget->gameObject(), topCanvasSize);
  hit.canvasPoint = topPoint;
  return hit;
}

}  // namespace engine
