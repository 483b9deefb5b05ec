#pragma once
// Switches a vehicle between the steering presets of SteeringMode: 0 normal,
// 1 skid, 2 crab. The preset is applied to the vehicle every physics step.

#include "platform/vehicle_kit/VehiclePart.h"
#include "platform/vehicle_kit/SteeringMode.h"

namespace vehicle {

class SteeringPresetSwitcher : public VehiclePart {
public:
  static constexpr int kPresetCount = 3;

  int preset() const { return preset_; }
  /// Out-of-range presets are refused with a warning.
  void setPreset(int preset);
  /// The next preset, after the last back to the first.
  void next() { setPreset((preset_ + 1) % kPresetCount); }

  void fixedUpdate() override;

private:
  int preset_ = 0;
};

}  // namespace vehicle
