#pragma once
// Base of the transmissions between a vehicle's motor and its wheels, on the
// vehicle's object or below it. The motor asks it every physics step what
// force reaches the wheels (output) and how fast the engine turns (rpm).

#include "platform/vehicle_kit/VehiclePart.h"

namespace vehicle {

class VehicleRoot;

class Transmission : public VehiclePart {
public:
  /// Changes ratio by itself. With it off a stepped gearbox stays in the
  /// gear it was put in.
  bool automatic = true;

  /// Force at the wheels, newtons, negative backwards, for the motor's force
  /// (newtons at the wheels in the lowest forward ratio).
  virtual float output(float engineForce, const VehicleRoot& vehicle) const = 0;
  /// How fast the engine turns, 0 (idle) .. 1 (red line).
  virtual float rpm(const VehicleRoot& vehicle) const = 0;
};

}  // namespace vehicle
