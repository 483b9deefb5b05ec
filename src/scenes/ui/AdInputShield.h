#pragma once
// While an interstitial or a rewarded video covers the screen, the controls
// under it must not act: not by a press, a key or a scripted click. Placed on
// a canvas, this switches every control of that canvas to not interactable
// for as long as such an ad is up, and afterwards gives back exactly the
// ones it switched off.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

namespace scenes {

class AdInputShield : public engine::Component {
public:
  /// After sequences and delayed calls, so an ad they put up is covered
  /// before the next frame's input arrives.
  void lateUpdate() override;
  void onDisable() override;

  /// The controls are held off now.
  bool raised() const { return raised_; }

private:
  void raise();
  void lower();

  std::vector<engine::Ref<engine::Selectable>> heldOff_;
  bool raised_ = false;
};

}  // namespace scenes
