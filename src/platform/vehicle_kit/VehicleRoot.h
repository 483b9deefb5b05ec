#pragma once
// The root component of a vehicle, on the object that carries its Rigidbody
// (one is added if missing) and its body colliders. Its Wheel children touch
// the ground by rays, on Bullet's raycast vehicle.
//
// Every physics step, inside the world's step, the vehicle reads its inputs
// and the drive force its motor set during fixedUpdate, steers, drives and
// brakes its wheels, and updates the read-outs (speed, wheels, crash state).
// The drive force is used once: a motor sets it again every physics step.
//
// Brake-is-reverse: with the flag set, holding the brake of a car that has
// (nearly) stopped drives it backwards, and the throttle then brakes it;
// the throttle of a car that has (nearly) stopped going backwards drives it
// forward again.
//
// Handling is read at start; call applyHandling() after changing it later.
// A kinematic or disabled vehicle does not drive.
//
// A held vehicle (`held`) takes no input: whatever its inputs say, it has no
// throttle, no steering and no boost, and every wheel brakes in full until it
// is let go.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/Handling.h"
#include "platform/vehicle_kit/SteeringMode.h"

namespace engine {
class GameObject;
class Rigidbody;
}  // namespace engine

namespace vehicle {

class Transmission;
class Wheel;

class VehicleRoot : public engine::Component {
public:
  VehicleRoot();
  ~VehicleRoot() override;

  Handling handling;

  // Inputs, written by the input readers, the AI follower or game code.
  float throttleInput = 0.0f;  ///< 0..1
  float brakeInput = 0.0f;     ///< 0..1
  float steerInput = 0.0f;     ///< -1 full left .. 1 full right
  float ebrakeInput = 0.0f;    ///< hand brake, 0..1
  bool boostButton = false;    ///< the boost button is held
  bool brakeIsReverse = false;
  SteeringMode steeringMode = SteeringMode::Normal;
  /// Share of the drive force the tyres are given this step, 0..1; a driving
  /// assist lowers it while the wheels spin. Back to 1 after every step.
  float tractionFactor = 1.0f;
  /// The game holds the car where it is (behind a dialog that stops the run).
  bool held = false;

  /// The topmost VehicleRoot on the object or its ancestors, or nullptr.
  static VehicleRoot* findTopmost(const engine::GameObject& object);

  /// Sets the force at the wheels for the coming physics step: newtons,
  /// positive forward, and newtons of engine braking against the motion.
  void setDrive(float force, float engineBraking = 0.0f);
  float driveForce() const;

  /// Metres per second, whatever the direction.
  float speed() const;
  /// Metres per second along the nose; negative rolling backwards.
  float forwardSpeed() const;
  /// Backing up under brake-is-reverse.
  bool reversing() const;
  /// +1, or -1 while reversing.
  float driveDirection() const { return reversing() ? -1.0f : 1.0f; }
  /// The pedal that drives, 0..1: the throttle, or the brake while reversing.
  float accelInput() const;
  /// The pedal that brakes, 0..1: the brake, or the throttle while reversing.
  float brakeAmount() const;
  /// The body took a hard hit within the last handling.crashTime seconds.
  bool crashing() const;
  int groundedWheelCount() const;
  /// Has wheels and none of them touches anything; a vehicle without wheels
  /// (a hover car) is airborne while its motor reports no ground under its pads.
  bool airborne() const;
  /// For wheel-less vehicles: the motor tells whether its pads feel the ground.
  void setPadsGrounded(bool grounded);
  /// A solid collider of the car's body touched something solid in the last
  /// physics step (a car on its roof or side, a bumper scraping a wall).
  bool bodyTouching() const;
  /// No part of the car touches anything: airborne and no body contact. What
  /// stunts, air time and air control go by.
  bool flying() const { return airborne() && !bodyTouching(); }

  /// In the order they were found at start (depth first); a destroyed wheel reads null.
  const std::vector<engine::Ref<Wheel>>& wheels() const;
  /// The first Transmission on the object or below it, found at start.
  Transmission* transmission() const;
  engine::Rigidbody& body() const;

  /// Applies `handling` to the body and the wheels again.
  void applyHandling();

  void awake() override;
  void start() override;
  void fixedUpdate() override;
  void onEnable() override;
  void onDisable() override;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vehicle
