#pragma once
// Feeds its vehicle from the scene's OnScreenInput every physics step:
// throttle, brake, hand brake and boost as they are; steering from the
// on-screen steering, or from the device's tilt when useAccelerometer is set
// (tilting to the right steers right). With no OnScreenInput in the scene
// the vehicle's inputs are left alone.

#include "platform/vehicle_kit/VehiclePart.h"
#include "platform/engine/Ref.h"

namespace vehicle {

class OnScreenInput;

class TouchInputReader : public VehiclePart {
public:
  bool useAccelerometer = false;
  float tiltSteering = 2.5f;  ///< steering per g of sideways tilt
  float tiltDeadZone = 0.05f; ///< g of sideways tilt that steer nothing
  /// Found in the scene (first active one) when not set; while there is
  /// none, looked for again once a second.
  engine::Ref<OnScreenInput> source;

  void fixedUpdate() override;

private:
  double nextSearch_ = 0.0;  ///< real time of the next search
};

}  // namespace vehicle
