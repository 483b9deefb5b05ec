#pragma once
// Shows `target` exactly while at least one of `screens` is shown: a control
// shared by several screens (the level lists' video offers) comes and goes
// with them. Put it on an object that stays active.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class ShownWithAny : public engine::Component {
public:
  engine::Ref<engine::GameObject> target;
  std::vector<engine::Ref<engine::GameObject>> screens;

  void lateUpdate() override;
};
