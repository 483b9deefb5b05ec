#pragma once
// The root of a UI tree. Its rect is the whole screen, measured in canvas
// units: with ScaleWithScreenSize a canvas unit is one pixel of the
// reference resolution, scaled to the real screen (by default by matching
// heights, so a 1280x720 layout keeps its height on any screen and gains or
// loses width). Screen points have their origin at the bottom-left, y up.
//
// Canvases are drawn in sortOrder, and among equal orders in scene order
// (active scene first, then the surviving objects); later ones are on top.
// A Canvas below another Canvas is laid out as a plain element of it.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace engine {

class Engine;
class GameObject;

class Canvas : public Component {
public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  /// 0 matches widths, 1 matches heights; in between blends the two.
  float matchWidthOrHeight = 1.0f;
  int sortOrder = 0;

  /// Screen pixels per canvas unit.
  float scaleFactor(glm::vec2 screenSize) const;
  /// The canvas rect's size in canvas units.
  glm::vec2 canvasSize(glm::vec2 screenSize) const { return screenSize / scaleFactor(screenSize); }
  glm::vec2 toCanvasPoint(glm::vec2 screenSize, glm::vec2 screenPoint) const {
    return screenPoint / scaleFactor(screenSize);
  }

  /// No Canvas above it.
  bool isRoot() const;
  /// The root canvas an object belongs to, or nullptr.
  static Canvas* rootOf(const GameObject& object);
  /// Enabled root canvases on active objects, bottom first.
  static std::vector<Canvas*> drawOrder(const Engine& engine);
};

}  // namespace engine
