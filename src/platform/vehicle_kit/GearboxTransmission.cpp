/*
 * Treats gears as a list with reverse at index 0, neutral at 1 and forward gears from 2. start()
 * replaces a malformed list; after that the force comes from the gear's ratio relative to first,
 * and the revs from road speed relative to the gear's range. Automatic shifting moves at most one
 * forward gear per physics step.
 */
#include "platform/vehicle_kit/GearboxTransmission.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {

// The comparisons are negated so that NaN ratios fail too.
bool wellFormed(const std::vector<float>& g) {
  if (g.size() < 3 || !(g[0] < 0.0f) || g[1] != 0.0f) return false;
  for (std::size_t i = 2; i < g.size(); ++i) {
    if (!(g[i] > 0.0f) || !std::isfinite(g[i])) return false;
  }
  return std::isfinite(g[0]);
}

}  // namespace

void GearboxTransmission::start() {
  if (!wellFormed(gears)) {
    spdlog::warn("GearboxTransmission on {}: gear ratios must be reverse (< 0), neutral (0), then forward gears "
                 "(> 0); using the default ratios",
                 gameObject().name());
    gears = GearboxTransmission{}.gears;
  }
  // Clamps a gear chosen earlier to the list that is now in force.
  setGear(gear_);
}

void GearboxTransmission::setGear(int index) { gear_ = std::clamp(index, 0, std::max(0, gearCount() - 1)); }

// Speed at which a gear reaches full revs: top speed 50, last ratio 1 and this ratio 2 give 25.
// Neutral returns 0, which avoids dividing by its zero ratio.
float GearboxTransmission::rangeOf(int index, const VehicleRoot& v) const {
  if (index == 1 || index >= gearCount()) return 0.0f;
  return v.handling.topSpeed * gears.back() / std::abs(gears[index]);
}

float GearboxTransmission::output(float engineForce, const VehicleRoot&) const {
  if (gear_ >= gearCount() || gearCount() < 3 || gears[2] == 0.0f) return 0.0f;
  // Reverse's negative ratio flips the force and neutral's zero cancels it.
  return engineForce * gears[gear_] / gears[2];
}

float GearboxTransmission::rpm(const VehicleRoot& v) const {
  const float range = rangeOf(gear_, v);
  if (range <= 0.0f) return std::clamp(v.accelInput(), 0.0f, 1.0f);  // neutral revs freely
  return std::clamp(std::abs(v.forwardSpeed()) / range, 0.0f, 1.0f);
}

void GearboxTransmission::fixedUpdate() {
  if (!automatic || gearCount() < 3) return;
  const VehicleRoot* v = vehicle();
  if (!v) return;
  if (v->reversing()) {
    gear_ = 0;
    return;
  }
  // From reverse or neutral, first gear waits for the pedal or forward rolling above 1, so a
  // standing car keeps its gear.
  if (gear_ <= 1) {
    if (v->accelInput() > 0.0f || v->forwardSpeed() > 1.0f) gear_ = 2;
    return;
  }
  const float r = rpm(*v);
  if (r > upshiftRpm && gear_ + 1 < gearCount()) {
    // Without the check below, a downshift could put the revs over upshiftRpm and the next step
    // would shift straight back.
    ++gear_;
  } else if (r < downshiftRpm && gear_ > 2) {
    // Down only when the lower gear would not be over its own red line.
    if (std::abs(v->forwardSpeed()) / rangeOf(gear_ - 1, *v) < upshiftRpm) --gear_;
  }
}

}  // namespace vehicle
