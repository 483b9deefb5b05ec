#pragma once
// How Rigidbody::addForce and addTorque read their vector.

namespace engine {

enum class ForceMode {
  Force,           ///< newtons (newton-metres for torque), spread over the physics step
  Acceleration,    ///< metres per second squared, whatever the mass
  Impulse,         ///< newton-seconds, applied at once
  VelocityChange,  ///< metres per second (radians per second), added at once, whatever the mass
};

}  // namespace engine
