#pragma once
// The driving values the on-screen controls write (arrow buttons, pedals, the
// hand-brake and boost buttons). One per scene, next to the controls; each
// vehicle's TouchInputReader copies it into its vehicle every physics step.

#include "platform/engine/Component.h"

namespace vehicle {

class OnScreenInput : public engine::Component {
public:
  float throttle = 0.0f;  ///< 0..1
  float brake = 0.0f;     ///< 0..1
  float steering = 0.0f;  ///< -1 full left .. 1 full right
  float ebrake = 0.0f;    ///< hand brake, 0..1
  bool boost = false;     ///< boost button held

  /// Lets go of every control (a screen that hides them, a pause).
  void release() { throttle = brake = steering = ebrake = 0.0f, boost = false; }
};

}  // namespace vehicle
