#pragma once
// Inside the physics world only: one mover's trigger overlaps as last found
// (see PhysicsWorld::touchTriggers).

#include <cstdint>
#include <vector>

#include <LinearMath/btTransform.h>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

struct PhysicsWorld::TouchMemo {
  const btCollisionObject* mover = nullptr;
  std::uint64_t generation = 0;  ///< touchGeneration_ when found
  btTransform pose;              ///< the mover's world transform when found
  std::vector<Pair> pairs;
};

}  // namespace engine
