#include "platform/engine/ui/Button.h"

#include "platform/engine/Guard.h"
#include "platform/engine/ui/ClickFeed.h"

namespace engine {

bool Button::click() {
  if (!isInteractable()) return false;
  engine().service<ClickFeed>().clicked(*this);
  // A handler may add or remove handlers, or destroy this button's object
  // (destruction waits for the end of the frame); run the list as it was.
  const auto handlers = onClick;
  const std::string name = className();
  for (const auto& handler : handlers) {
    if (handler) guarded(name, "onClick", handler);
  }
  return true;
}

}  // namespace engine
