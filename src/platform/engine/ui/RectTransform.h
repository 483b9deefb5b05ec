#pragma once
// The layout of a UI element inside its parent's rect, as anchors:
//   anchorMin / anchorMax  corners of the anchor box, as fractions (0..1) of
//                          the parent rect; equal anchors pin to a point,
//                          different ones stretch with the parent;
//   sizeDelta              the rect's size minus the anchor box's size;
//   pivot                  the point of the rect (fractions of its size) that
//                          sits at anchoredPosition;
//   anchoredPosition       the pivot's offset from the anchor box's point at
//                          the pivot fractions.
// The object's local scale (x, y) scales the rect and its children about the
// pivot, so UI tweens of scale show. Rotation and local position are ignored.
// Units are canvas units; y is up.

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/ui/Rect.h"

namespace engine {

class GameObject;

class RectTransform : public Component {
public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  /// Sets both anchors to the same point.
  void setAnchors(glm::vec2 point) { anchorMin = anchorMax = point; }
  /// Stretches over the whole parent rect, inset by nothing.
  void stretchToParent() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    sizeDelta = glm::vec2(0.0f);
    anchoredPosition = glm::vec2(0.0f);
  }

  /// The rect of `object` in canvas units, resolved through its RectTransform
  /// parents up to the root Canvas, whose rect is (0, 0, canvasSize). An
  /// object without a RectTransform fills its parent's rect.
  static Rect computeRect(const GameObject& object, glm::vec2 canvasSize);
};

}  // namespace engine
