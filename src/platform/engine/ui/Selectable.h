#pragma once
// Base of the UI widgets a player can press or drag: Button, Slider, Toggle.

#include "platform/engine/Component.h"

namespace engine {

class Selectable : public Component {
public:
  /// Scene setting and game switch: a widget that is not interactable is
  /// drawn dimmed and swallows clicks without acting on them.
  bool interactable = true;

  /// Interactable, enabled, and on an object active in the hierarchy.
  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
};

}  // namespace engine
