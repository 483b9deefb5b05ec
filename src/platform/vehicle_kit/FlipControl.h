#pragma once
// Control of a vehicle in the air, while no part of it touches anything
// (VehicleRoot::flying). It works toward the landing: a few times a second it
// follows the car's flight ahead to the ground it will come down on, and the
// "landing attitude" is the car lined up with that ground, its heading kept.
//
//  - flipPower is the driver's air control, from the driving inputs: throttle
//    minus brake tips the nose down (up with the brake) and steering rolls the
//    car, each within airPitchLimit / airRollLimit degrees of the landing
//    attitude; steering also spins it about its up axis at up to airSpinRate.
//    Per axis (x pitch, y spin, z roll) the value is how hard the car turns to
//    what the driver asks, in 1/s^2 (the stiffness of a critically damped
//    turn); its sign gives the direction (a negative z rolls the car toward
//    the side it is steered to). In the last landingLead seconds before the
//    touch-down the asked pitch and roll fade back to the landing attitude,
//    and a car within 90 degrees of its travel turns its nose into it, so a
//    jump held at full throttle comes down on its wheels.
//  - rotationCorrection, without driver control, holds the landing attitude
//    (x pitch, z roll) and turns the nose toward the travel (y), in the same
//    units.
//  - stopFlip takes away the spin the driver does not ask for: with driver
//    control, a released steering stops a spin; without it, the car's spin
//    fades at stopFlipRate.
// Nothing acts on a car that touches anything, or on a kinematic one.

#include <glm/vec3.hpp>

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class FlipControl : public VehiclePart {
public:
  glm::vec3 flipPower{0.0f};
  glm::vec3 rotationCorrection{0.0f};
  bool stopFlip = false;
  /// How fast stopFlip takes the spin away without driver control, per second.
  float stopFlipRate = 2.0f;

  float airPitchLimit = 25.0f;  ///< degrees the driver may pitch away from the landing attitude
  float airRollLimit = 25.0f;   ///< degrees the driver may roll away from it
  float airSpinRate = 3.5f;     ///< radians per second of spin at full steering
  float landingLead = 0.8f;     ///< seconds before the touch-down that the landing attitude takes over
  /// Seconds of flight ahead that are searched for the landing ground.
  float lookAhead = 3.0f;

  /// The ground the car is expected to come down on, as last predicted: its
  /// normal (world up when none was found) and the seconds until then (a
  /// large number when none was found).
  glm::vec3 landingNormal() const { return landingNormal_; }
  float timeToLanding() const { return timeToLanding_; }

  void fixedUpdate() override;

private:
  void predictLanding();

  glm::vec3 landingNormal_{0.0f, 1.0f, 0.0f};
  float timeToLanding_ = 1e6f;
  float sincePrediction_ = 1e6f;
  bool wasFlying_ = false;
};

}  // namespace vehicle
