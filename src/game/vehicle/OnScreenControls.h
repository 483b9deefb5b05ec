#pragma once
// The arrow-and-pedal control panel: every frame it writes into the scene's
// OnScreenInput what the player holds. A pedal is held while a finger rests
// on one of its UI areas, or while one of its keys is held (the desktop's
// arrows / WASD, Space for the hand brake, Shift for the boost), so the same
// panel serves touch screens, keyboards and scripted runs.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace engine {
class GameObject;
}

class OnScreenControls : public engine::Component {
public:
  using Areas = std::vector<engine::Ref<engine::GameObject>>;

  engine::Ref<vehicle::OnScreenInput> input;
  /// The panel root: nothing is held while it is hidden (before the
  /// countdown ends, behind dialogs).
  engine::Ref<engine::GameObject> panel;
  Areas steerLeft, steerRight, throttle, brake, handBrake, boost;

  void update() override;
  void onDisable() override;

private:
  bool touched(const Areas& areas) const;
};
