#pragma once
// Keeps its object (a camera) turned toward the player's vehicle, once the
// spawner has one.

#include "platform/engine/Component.h"

class LookCamera : public engine::Component {
public:
  void update() override;
};
