#pragma once
// Which widget a press at a screen point lands on; shared by the desktop
// front end (mouse and touches) and the tests.
//
// The topmost element under the point wins: later canvases (see
// Canvas::drawOrder) over earlier ones, and within a canvas later siblings
// and children over what came before them. Elements are Buttons, Sliders,
// Toggles, enabled Images with raycastTarget and enabled Texts with
// raycastTarget. The press goes to the nearest enabled widget at or above the
// winning element; when that widget is not interactable, or there is none
// (a panel), the press is swallowed and nothing is picked.

#include <glm/vec2.hpp>

#include "platform/engine/ui/Rect.h"

namespace engine {

class Engine;
class Selectable;

class UiHitTest {
public:
  struct Hit {
    Selectable* widget = nullptr;  ///< null when nothing takes the press
    Rect rect;                     ///< the widget's rect in its canvas's units
    glm::vec2 canvasPoint{0.0f};   ///< the point in the same units
    explicit operator bool() const { return widget != nullptr; }
  };

  /// `screenPoint` in screen pixels, origin at the bottom-left, y up.
  static Hit pick(const Engine& engine, glm::vec2 screenSize, glm::vec2 screenPoint);
};

}  // namespace engine
