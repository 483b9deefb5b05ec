#include "platform/engine/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"

namespace engine {
namespace {

// A rect in an element's own layout space, and the axis-aligned map
// (canvas = scale * p + offset) from that space to the canvas, which carries
// the local scales of the element and its ancestors.
struct Layout {
  Rect local;
  glm::vec2 scale{1.0f};
  glm::vec2 offset{0.0f};
};

Layout layoutOf(const GameObject& go, glm::vec2 canvasSize) {
  const Layout whole{Rect{0, 0, canvasSize.x, canvasSize.y}};
  if (const Canvas* canvas = go.getComponent<Canvas>(); canvas && canvas->isRoot()) return whole;
  const Transform* parent = go.transform().parent();
  const Layout up = parent ? layoutOf(parent->gameObject(), canvasSize) : whole;
  const RectTransform* rt = go.getComponent<RectTransform>();
  if (!rt) return up;

  const Rect& p = up.local;
  const glm::vec2 boxMin = p.min() + rt->anchorMin * p.size();
  const glm::vec2 boxMax = p.min() + rt->anchorMax * p.size();
  const glm::vec2 size = (boxMax - boxMin) + rt->sizeDelta;
  const glm::vec2 pivotAt = boxMin + (boxMax - boxMin) * rt->pivot + rt->anchoredPosition;
  const glm::vec2 min = pivotAt - rt->pivot * size;

  const glm::vec2 s(go.transform().localScale());
  Layout out;
  out.local = Rect{min.x, min.y, size.x, size.y};
  out.scale = up.scale * s;
  out.offset = up.scale * pivotAt * (glm::vec2(1.0f) - s) + up.offset;
  return out;
}

}  // namespace

Rect RectTransform::computeRect(const GameObject& object, glm::vec2 canvasSize) {
  const Layout l = layoutOf(object, canvasSize);
  const glm::vec2 a = l.scale * l.local.min() + l.offset;
  const glm::vec2 b = l.scale * l.local.max() + l.offset;
  const glm::vec2 lo = glm::min(a, b);
  const glm::vec2 hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
