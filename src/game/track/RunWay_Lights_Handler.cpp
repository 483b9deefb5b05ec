#include "game/track/RunWay_Lights_Handler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace {

void setLit(engine::Transform& lamp, bool lit) {
  if (auto* bulb = lamp.gameObject().getComponent<engine::MeshRenderer>()) bulb->setEnabled(lit);
}

}  // namespace

void RunWay_Lights_Handler::start() { startSequence(Delayed_RunWayLight()); }

engine::Sequence RunWay_Lights_Handler::Delayed_RunWayLight() {
  // One pass per loop round; a pass that lights a lamp waits, one that
  // darkens them all goes straight on to lighting lamp 0.
  for (;;) {
    const auto count = static_cast<std::int32_t>(transform().childCount());
    if (count < 2) co_return;
    if (temp < count - 1) {
      engine::Transform& lamp = transform().child(static_cast<std::size_t>(temp));
      lightNumber = lamp.gameObject();
      setLit(lamp, true);
      co_await engine::WaitForSeconds{delay};
      temp += 1;
    } else {
      temp = 0;
      for (engine::Transform* lamp : transform().children()) setLit(*lamp, false);
    }
  }
}
