#pragma once
// Tuning of one vehicle, apart from the live object: each vehicle template
// fills one in, so the game's vehicles can differ in weight, power, grip and
// suspension. Read by VehicleRoot at start (and by applyHandling()).

#include <glm/vec3.hpp>

namespace vehicle {

struct Handling {
  // Body.
  float mass = 1200.0f;                      ///< kilograms
  glm::vec3 centerOfMass{0.0f, -0.3f, 0.1f};  ///< metres, in the root object's axes; low keeps the car upright
  float angularDamping = 0.1f;                ///< share of spin lost per second, 0..1
  float drag = 0.35f;                         ///< air resistance, newtons per (metre per second) squared
  float downforce = 1.5f;                     ///< newtons per (metre per second) squared while a wheel touches

  // Engine and brakes.
  float engineForce = 7000.0f;       ///< newtons at the wheels at full throttle in the lowest gear
  float engineBraking = 600.0f;      ///< newtons that slow a running engine with the throttle shut
  float topSpeed = 45.0f;            ///< metres per second forward
  float reverseTopSpeed = 12.0f;     ///< metres per second backward
  float brakeForce = 14000.0f;       ///< newtons, all wheels together, full pedal
  float handbrakeForce = 7000.0f;    ///< newtons on the hand-brake wheels together, full lever
  float rollingResistance = 250.0f;  ///< newtons that slow a coasting car

  // Steering.
  float maxSteerAngle = 35.0f;        ///< degrees at full lock, standing still
  float highSpeedSteerAngle = 10.0f;  ///< degrees at full lock, at top speed
  float steerRate = 200.0f;           ///< degrees per second the wheels turn at most
  float skidSteerForce = 4000.0f;     ///< newtons of left-right drive difference in skid steering

  // Tyres.
  float grip = 1.8f;           ///< tyre friction coefficient, forward and sideways
  float handbrakeGrip = 0.5f;  ///< share of grip left on the wheels the hand brake locks, 0..1
  float rollInfluence = 0.1f;  ///< 0..1, how much cornering forces roll the body (1 = fully)

  // Suspension.
  float suspensionRestLength = 0.3f;   ///< metres from mount to wheel centre, unloaded
  float suspensionTravel = 0.2f;       ///< metres the wheel may move up or down from rest
  float suspensionStiffness = 40.0f;   ///< newtons per metre of compression, per kilogram of car
  float compressionDamping = 3.5f;     ///< newton-seconds per metre while compressing, per kilogram of car
  float reboundDamping = 4.5f;         ///< newton-seconds per metre while extending, per kilogram of car
  float maxSuspensionForce = 60000.0f; ///< newtons per wheel

  // Crashes.
  float crashSpeed = 7.0f;  ///< metres per second of speed taken by one hit that counts as a crash
  float crashTime = 1.0f;   ///< seconds the crash state lasts
};

}  // namespace vehicle
