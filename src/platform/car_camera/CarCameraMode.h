#pragma once
// The views a CarCamera offers, by index. nextMode() walks them in this order
// and wraps round; the indices are part of the rig's contract (scenes and game
// code switch to them by number).

namespace carcam {

enum class CarCameraMode : int {
  /// Third person, close behind and above the car, swinging round as it turns.
  Chase = 0,
  /// Third person, farther back and higher: more of the track ahead.
  FarChase = 1,
  /// On the car's bonnet, fixed to the car.
  Hood = 2,
  /// High overhead, looking straight down, the car's heading up the screen.
  TopDown = 3,
  /// A fixed viewpoint beside the track that turns to track the car (see CarCamera.h).
  Cinematic = 4,
};

inline constexpr int kCarCameraModeCount = 5;

}  // namespace carcam
