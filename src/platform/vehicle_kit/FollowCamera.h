#pragma once
// Keeps the camera's object behind and above a target, easing after its
// heading and height in game time (it holds still while the game is frozen).
// Runs in lateUpdate, after the physics has moved the target. The object
// looks along its +z at a point lookHeight above the target.
//
// The defaults frame a car at about a fifth of the screen's height (at the
// 60 degree view), a little below the middle, clear of the driving display
// at the bottom. Distances and heights are for a hatchback; a bigger or
// smaller vehicle scales them (framingScale), so each looks as big. Nothing solid comes between the car and the camera: the
// camera pulls in along its arm (CameraArm) when a wall, the ground or a
// roof is in the way.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/CameraArm.h"

namespace engine {
class Transform;
}

namespace vehicle {

class FollowCamera : public engine::Component {
public:
  engine::Ref<engine::Transform> target;
  float distance = 9.5f;         ///< metres behind the target
  float height = 3.4f;           ///< metres above the target
  float lookHeight = 0.5f;       ///< metres above the target's origin that it looks at
  float heightDamping = 3.0f;    ///< share of the height gap closed per second
  /// Metres the camera's height may lag behind, so a car dropping off a
  /// mega ramp stays framed instead of falling out of the bottom of the view.
  float maxHeightLag = 1.5f;
  float rotationDamping = 3.0f;  ///< share of the heading gap closed per second
  /// Metres above the target's origin that the arm is looked along from.
  float pivotHeight = 1.2f;
  /// Metres the camera keeps over the ground under it (it rises over the
  /// slope of a ramp behind the car).
  float groundClearance = 1.6f;
  CameraArm arm;

  /// Jumps to its place behind the target at once (after a new target); the
  /// following frames ease from there.
  void initialize();

  void lateUpdate() override;

private:
  void place(float dt, bool cut);
  bool placed_ = false;
  float scale_ = 1.0f;  ///< the target's framingScale
  float yaw_ = 0.0f;  ///< radians
  float y_ = 0.0f;    ///< metres
};

}  // namespace vehicle
