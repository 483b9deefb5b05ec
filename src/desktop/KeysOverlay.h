#pragma once
// The keys overlay: every control with its keys and pad buttons, drawn from
// the input tables while the engine's KeysList says it is shown (F1, or the
// pad's Back button); and, while the player drives with keys or a pad, a
// small corner hint saying which key opens it. A touch player sees neither.

#include <glm/vec2.hpp>

#include "platform/engine/input/InputDevice.h"

struct ImDrawList;

namespace desktop {

class UiRenderer;

class KeysOverlay {
public:
  /// `shown`: the engine's KeysList; `device`: the device the player used last.
  static void draw(ImDrawList& list, const UiRenderer& ui, glm::vec2 screenSize, bool shown, engine::InputDevice device);
};

}  // namespace desktop
