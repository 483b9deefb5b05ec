/*
 * Turns the driving pedal into a force at the wheels and passes it to the vehicle through setDrive
 * every physics step. The same step leaves an engine load in load_, which update() eases into
 * targetPitch each frame.
 */
#include "platform/vehicle_kit/motors/GasMotor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/InputRange.h"
#include "platform/vehicle_kit/Transmission.h"

namespace vehicle {

void GasMotor::start() {
  Motor::start();
  if (vp) trans_ = vp->transmission();
}

void GasMotor::fixedUpdate() {
  Motor::fixedUpdate();
  VehicleRoot* v = vp.get();
  if (!v) return;
  const bool running = ignition && health > 0.0f;
  actualInput = running ? clamp01(inputCurve.evaluate(v->accelInput())) : 0.0f;

  float force = actualInput * power * v->handling.engineForce;
  if (boosting) force *= 1.0f + boostPowerCurve.evaluate(std::abs(v->forwardSpeed()));
  const Transmission* trans = trans_.get();
  const float wheelForce = trans ? trans->output(force, *v) : force * v->driveDirection();
  const float braking = running ? clamp01(strength) * v->handling.engineBraking * (1.0f - actualInput) : 0.0f;
  v->setDrive(wheelForce, braking);

  const float topSpeed = std::max(v->handling.topSpeed, 1.0f);
  pitchFactor = trans ? trans->rpm(*v) : clamp01(std::abs(v->forwardSpeed()) / topSpeed);
  if (v->airborne()) {
    const float dt = engine().time().deltaTime();
    // The gap to the throttle closes by 4 x dt per step: with dt 0.02 that is 8 percent, so the
    // revs climb gradually.
    airPitch += (actualInput - airPitch) * clamp01(4.0f * dt);
    load_ = airPitch;
  } else {
    load_ = clamp01(0.25f * actualInput + 0.75f * pitchFactor);
    // Follows the ground load, so a take-off eases on from there without a jump.
    airPitch = load_;
  }
  if (!running) load_ = 0.0f;
}

void GasMotor::update() {
  targetPitch += (load_ - targetPitch) * clamp01(10.0f * engine().time().deltaTime());
  Motor::update();
}

}  // namespace vehicle
