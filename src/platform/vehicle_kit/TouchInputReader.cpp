/*
 * Copies the on-screen controls into the vehicle on each physics step, replacing steering with
 * device tilt if asked. Without a source or a vehicle it returns early, and the inputs keep their
 * last values.
 */
#include "platform/vehicle_kit/TouchInputReader.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/vehicle_kit/OnScreenInput.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void TouchInputReader::fixedUpdate() {
  if (!source && engine().time().unscaledTime() >= nextSearch_) {
    source = engine().findObjectOfType<OnScreenInput>();
    nextSearch_ = engine().time().unscaledTime() + 1.0;  // a scene walk is too dear for every step
  }
  const OnScreenInput* in = source.get();
  VehicleRoot* v = vehicle();
  if (!in || !v) return;
  v->throttleInput = in->throttle;
  v->brakeInput = in->brake;
  v->ebrakeInput = in->ebrake;
  v->boostButton = in->boost;
  if (useAccelerometer) {
    const float tilt = engine().service<engine::Input>().acceleration().x;
    const float beyond = std::max(std::abs(tilt) - tiltDeadZone, 0.0f);
    // Measured from the dead zone's edge, so steering starts without a jump: by default 0.25 g
    // gives 0.2 * 2.5 = 0.5.
    v->steerInput = std::clamp(std::copysign(beyond * tiltSteering, tilt), -1.0f, 1.0f);
  } else {
    v->steerInput = in->steering;
  }
}

}  // namespace vehicle
