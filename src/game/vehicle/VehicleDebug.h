#pragma once
// On every vehicle template: puts an overturned vehicle back on its wheels,
// level, one metre higher and at rest, when "Reset Rotation" is pressed or
// the gameplay controller's reset button calls Reset().

#include "platform/engine/Component.h"

class VehicleDebug : public engine::Component {
public:
  void update() override;
  void Reset();

private:
  engine::Sequence resetRotation();
};
