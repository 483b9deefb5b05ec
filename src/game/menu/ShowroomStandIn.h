#pragma once
// What the showroom screen offers until the vehicle showroom is built: the
// saved vehicle, a drive control that starts the chosen level with it, and a
// way back to mode selection. While it is open the menu leaves the back key
// to it, as it will to the showroom.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Text.h"

class ShowroomStandIn : public engine::Component {
public:
  static constexpr int kGameplayScene = 2;
  static constexpr int kVehicleCount = 7;

  engine::Ref<engine::Text> vehicleName;
  engine::Ref<engine::Text> levelTitle;
  std::vector<std::string> vehicleNames;  ///< by vehicle number

  void onEnable() override;
  void update() override;

  /// Drives the chosen level with the saved vehicle.
  void Drive();
  /// Back to mode selection.
  void Back();

private:
  int savedVehicle() const;
};
