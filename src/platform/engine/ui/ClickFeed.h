#pragma once
// Tells who listens of every press a button or toggle acts on, whoever made
// it (a finger, a key on a dialog, a script, the driving bot): a run's
// recording keeps them to give them back in its replay.

#include <functional>

#include "platform/engine/Engine.h"

namespace engine {

class Selectable;

class ClickFeed final : public EngineService {
public:
  explicit ClickFeed(Engine&) {}

  /// Called before the widget's handlers run, only for a press it acts on.
  std::function<void(Selectable&)> listener;

  void clicked(Selectable& widget) {
    if (listener) listener(widget);
  }
};

}  // namespace engine
