#pragma once
// The floor under a level's fall volumes. A car that gets below it (through
// a gap between volumes, or too fast for a volume to catch it in one physics
// step) has fallen off the level all the same: it is handed to the fall
// volumes' revive offer instead of falling for ever. On the level's root.

#include "platform/engine/Component.h"

class FallFloor : public engine::Component {
public:
  /// World height of the lowest fall volume's bottom face, metres.
  float floorY = -100.0f;

  void fixedUpdate() override;
};
