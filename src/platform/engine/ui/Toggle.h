#pragma once
// An on/off switch. A change of isOn notifies the handlers (each inside the
// guard) and shows or hides `graphic` (the check mark).

#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
  Ref<Image> graphic;  ///< enabled while on
  std::vector<std::function<void(bool)>> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Calls the handlers when the state changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);
  /// A press: flips the state when interactable; returns whether it did.
  bool click();

  void awake() override;

private:
  void updateGraphic();

  bool isOn_ = true;
};

}  // namespace engine
