#pragma once
// A continuously variable transmission: the ratio slides from maxRatio at a
// standstill to minRatio at top speed, keeping the engine in its power band.
// It always chooses its own ratio (the automatic flag changes nothing) and
// drives backwards only while the vehicle reverses under brake-is-reverse.

#include "platform/vehicle_kit/Transmission.h"

namespace vehicle {

class ContinuousTransmission : public Transmission {
public:
  float minRatio = 0.8f;  ///< at top speed
  float maxRatio = 3.0f;  ///< at a standstill; gives the motor's full force

  /// The ratio of the last physics step.
  float currentRatio() const { return ratio_; }

  float output(float engineForce, const VehicleRoot& vehicle) const override;
  float rpm(const VehicleRoot& vehicle) const override;

  void fixedUpdate() override;

private:
  float ratio_ = 3.0f;
};

}  // namespace vehicle
