/*
 * Enabling and each frame's update run the same routine, which compares the last used device with
 * each object's own and switches the three objects to match.
 */
#include "game/gameplay/InputDeviceView.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"

void InputDeviceView::onEnable() { follow(); }

void InputDeviceView::update() { follow(); }

void InputDeviceView::follow() {
  using engine::InputDevice;
  const InputDevice device = engine().service<engine::Input>().lastDevice();
  auto set = [](engine::Ref<engine::GameObject>& object, bool on) {
    // Polled every frame, so setActive is called only on a change; an empty reference is skipped.
    if (engine::GameObject* go = object.get(); go && go->activeSelf() != on) go->setActive(on);
  };
  set(forTouch, device == InputDevice::Touch);
  set(forKeys, device == InputDevice::Keys);
  set(forPad, device == InputDevice::Pad);
}
