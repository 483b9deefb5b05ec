#pragma once
// A prop of loose pieces (a stack of crates or barrels): each child holds a
// kinematic rigid body, so the stack stands still until a vehicle drives into
// the prop's trigger; then every piece turns dynamic and scatters. Anything
// else that enters (a piece of another stack, a pickup) leaves it standing.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Rigidbody;
}

class Distructable : public engine::Component {
public:
  /// One entry per child, filled when enabled; empty for a child without a body.
  std::vector<engine::Ref<engine::Rigidbody>> parts;

  void onEnable() override;
  void onTriggerEnter(engine::Collider& other) override;

  /// A vehicle has hit it (the pieces are loose).
  bool broken() const { return broken_; }

private:
  bool broken_ = false;
};
