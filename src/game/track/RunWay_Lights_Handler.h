#pragma once
// A chaser of runway lamps: the children of its object, each with a mesh
// renderer (the lit bulb). Children 0 .. n-2 light one after another,
// `delay` game seconds apart, and stay lit; one `delay` after child n-2 lights,
// all go dark and child 0 lights again in the same frame. The last child
// stays dark as the chaser's end marker. With fewer than two children
// nothing ever lights.

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

class RunWay_Lights_Handler : public engine::Component {
public:
  std::int32_t temp = 0;  ///< index of the next lamp
  engine::Ref<engine::GameObject> lightNumber;  ///< the lamp lit last
  float delay = 0.1f;     ///< game seconds between lamps

  void start() override;

private:
  engine::Sequence Delayed_RunWayLight();
};
