#pragma once
// How a vehicle's wheels answer the steering input.

namespace vehicle {

enum class SteeringMode {
  Normal = 0,  ///< the steered wheels turn
  Skid = 1,    ///< no wheel turns; the left and right wheels drive unequally, like a tank
  Crab = 2,    ///< every wheel turns the same way: the car moves sideways at an angle
};

}  // namespace vehicle
