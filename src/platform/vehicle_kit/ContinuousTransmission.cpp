/*
 * Each physics step derives the ratio from road speed; output() then scales the engine force by
 * that stored ratio, while rpm() depends on the pedal alone.
 */
#include "platform/vehicle_kit/ContinuousTransmission.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

float ContinuousTransmission::output(float engineForce, const VehicleRoot& vehicle) const {
  if (!(maxRatio > 0.0f)) return 0.0f;
  // Dividing by maxRatio makes it a share: with ratios 3.0 and 0.8, top speed leaves about 27% of
  // the force.
  return engineForce * ratio_ / maxRatio * vehicle.driveDirection();
}

float ContinuousTransmission::rpm(const VehicleRoot& vehicle) const {
  // The ratio holds the engine near its power band; the pedal sets where.
  return std::clamp(0.3f + 0.6f * vehicle.accelInput(), 0.0f, 1.0f);
}

void ContinuousTransmission::fixedUpdate() {
  const VehicleRoot* v = vehicle();
  if (!v) return;
  const float share = std::clamp(std::abs(v->forwardSpeed()) / std::max(v->handling.topSpeed, 1.0f), 0.0f, 1.0f);
  ratio_ = maxRatio + (minRatio - maxRatio) * share;
}

}  // namespace vehicle
