/*
 * Turns a press into a state change that updates the graphic before any handler runs.
 */
#include "platform/engine/ui/Toggle.h"

#include "platform/engine/Guard.h"
#include "platform/engine/ui/ClickFeed.h"

namespace engine {

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  updateGraphic();
  // Copies, so a handler may edit the list or destroy this toggle mid-loop.
  const auto handlers = onValueChanged;
  const std::string name = className();
  for (const auto& handler : handlers) {
    if (handler) guarded(name, "onValueChanged", [&] { handler(on); });
  }
}

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  updateGraphic();
}

bool Toggle::click() {
  if (!isInteractable()) return false;
  // Announced before the flip, so isOn() still gives the old state here.
  engine().service<ClickFeed>().clicked(*this);
  setIsOn(!isOn_);
  return true;
}

void Toggle::awake() { updateGraphic(); }

void Toggle::updateGraphic() {
  if (Image* g = graphic.get()) g->setEnabled(isOn_);
}

}  // namespace engine
