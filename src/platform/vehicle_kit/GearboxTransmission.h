#pragma once
// A stepped gearbox. Gear index 0 is reverse, 1 neutral, 2 and up the
// forward gears from first. A gear's ratio scales the force (first gear
// gives the motor's full force) and divides its speed range (top gear
// reaches the vehicle's top speed).
//
// Automatic: it takes reverse while the vehicle reverses (brake-is-reverse),
// first gear from reverse or neutral as soon as it is asked to drive forward,
// and shifts up and down by engine speed.

#include <vector>

#include "platform/vehicle_kit/Transmission.h"

namespace vehicle {

class GearboxTransmission : public Transmission {
public:
  /// Ratios by gear index: reverse, neutral, then first to top. Reverse is
  /// negative, neutral 0. A list that does not have that form is replaced by
  /// the default with a warning at start.
  std::vector<float> gears{-3.2f, 0.0f, 3.2f, 2.2f, 1.6f, 1.25f, 1.0f};
  float upshiftRpm = 0.9f;    ///< 0..1 of a gear's range
  float downshiftRpm = 0.35f; ///< 0..1 of a gear's range

  int currentGear() const { return gear_; }
  /// Clamped to the gears there are.
  void setGear(int index);
  void shiftUp() { setGear(gear_ + 1); }
  void shiftDown() { setGear(gear_ - 1); }
  int gearCount() const { return static_cast<int>(gears.size()); }

  float output(float engineForce, const VehicleRoot& vehicle) const override;
  float rpm(const VehicleRoot& vehicle) const override;

  void start() override;
  void fixedUpdate() override;

private:
  /// Forward (or backward) speed at which gear `index` reaches the red line, m/s.
  float rangeOf(int index, const VehicleRoot& vehicle) const;

  int gear_ = 1;
};

}  // namespace vehicle
