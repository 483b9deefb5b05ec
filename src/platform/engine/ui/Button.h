#pragma once
// A push button. Its click handlers run in order, each inside the guard, so
// a handler that throws is logged and the next one still runs.
//
//   button->onClick.push_back([this] { pause_game_play(); });

#include <functional>
#include <vector>

#include "platform/engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
  std::vector<std::function<void()>> onClick;

  /// Presses the button: runs the handlers when it is interactable (see
  /// Selectable::isInteractable) and returns whether it did.
  bool click();
};

}  // namespace engine
