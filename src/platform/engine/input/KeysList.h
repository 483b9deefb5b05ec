#pragma once
// Whether the list of every key and pad button is on screen (F1 on the
// desktop). The front end draws it and toggles it; the game reads it, so a
// list that covers the road also stops the race clock (KeysListPause), and a
// headless test can show it without a window.

#include "platform/engine/Engine.h"

namespace engine {

class KeysList final : public EngineService {
public:
  explicit KeysList(Engine&) {}

  bool shown() const { return shown_; }
  void setShown(bool shown) { shown_ = shown; }
  void toggle() { shown_ = !shown_; }

private:
  bool shown_ = false;
};

}  // namespace engine
