#pragma once
// A ring of flames that burns and goes out on a fixed rhythm together with
// its capsule collider: on 1 s of game time after the level starts, then it
// flips every 4 s (off at 5 s, on at 9 s, ...). Until the first flip the
// flames and the collider stay as the scene left them. What the collider does
// to a car is up to its tag and the vehicle's trigger handler.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class GameObject;
}

class FlamesCircle : public engine::Component {
public:
  static constexpr double kFirstSwitch = 1.0;  ///< game seconds
  static constexpr double kInterval = 4.0;     ///< game seconds

  std::vector<engine::Ref<engine::GameObject>> flames;
  bool show = false;

  /// Schedules the rhythm. Needs a CapsuleCollider on this object.
  void start() override;
  /// Logs what passed through.
  void onTriggerEnter(engine::Collider& other) override;

  /// Flips the ring: flames and collider on exactly when `show`.
  void SetFlames();
};
