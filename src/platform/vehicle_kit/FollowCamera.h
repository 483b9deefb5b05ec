#pragma once
// Keeps the camera's object behind and above a target, easing after its
// heading and height in game time (it holds still while the game is frozen).
// Runs in lateUpdate, after the physics has moved the target. The object
// looks along its +z at a point lookHeight above the target.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace vehicle {

class FollowCamera : public engine::Component {
public:
  engine::Ref<engine::Transform> target;
  float distance = 6.0f;         ///< metres behind the target
  float height = 2.5f;           ///< metres above the target
  float lookHeight = 1.0f;       ///< metres above the target's origin that it looks at
  float heightDamping = 3.0f;    ///< share of the height gap closed per second
  float rotationDamping = 3.0f;  ///< share of the heading gap closed per second

  /// Jumps to its place behind the target at once (after a new target); the
  /// following frames ease from there.
  void initialize();

  void lateUpdate() override;

private:
  void place();
  bool placed_ = false;
  float yaw_ = 0.0f;  ///< radians
  float y_ = 0.0f;    ///< metres
};

}  // namespace vehicle
