/*
 * Holds a range-checked preset and writes it over the vehicle's steeringMode on every physics
 * step, so a mode set elsewhere lasts only until the next step with a vehicle.
 */
#include "platform/vehicle_kit/SteeringPresetSwitcher.h"

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void SteeringPresetSwitcher::setPreset(int preset) {
  if (preset < 0 || preset >= kPresetCount) {
    spdlog::warn("SteeringPresetSwitcher on {}: no steering preset {}; keeping {}", gameObject().name(), preset,
                 preset_);
    return;
  }
  preset_ = preset;
}

void SteeringPresetSwitcher::fixedUpdate() {
  if (VehicleRoot* v = vehicle()) v->steeringMode = static_cast<SteeringMode>(preset_);
}

}  // namespace vehicle
