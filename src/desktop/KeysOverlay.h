#pragma once
// The keys overlay (F1): every control with its keys and pad buttons, drawn
// from the input tables; and, for the first seconds of a run, a hint that
// F1 shows it.

#include <glm/vec2.hpp>

struct ImDrawList;

namespace desktop {

class UiRenderer;

class KeysOverlay {
public:
  /// Seconds of real time the "F1: keys" hint stays on screen.
  static constexpr double kHintSeconds = 6.0;

  void toggle() { shown_ = !shown_; }
  bool shown() const { return shown_; }

  /// `realTime` since the start, for the hint.
  void draw(ImDrawList& list, const UiRenderer& ui, glm::vec2 screenSize, double realTime) const;

private:
  bool shown_ = false;
};

}  // namespace desktop
