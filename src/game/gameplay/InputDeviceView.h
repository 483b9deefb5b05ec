#pragma once
// Shows the one of its three objects that fits the device the player used
// last (engine::Input::lastDevice) and hides the other two: the on-screen
// pedals to a finger and nothing to a keyboard or a pad; in the tutorial, the
// pedal pictures, the key names or the pad buttons. Checked when it is
// enabled and every frame, so an overlay opens already showing the right one
// and a hint changes the moment the player picks up another device.
// An empty reference shows nothing for that device.

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class InputDeviceView : public engine::Component {
public:
  engine::Ref<engine::GameObject> forTouch;
  engine::Ref<engine::GameObject> forKeys;
  engine::Ref<engine::GameObject> forPad;

  void onEnable() override;
  void update() override;

private:
  void follow();
};
