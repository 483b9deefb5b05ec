/*
 * Shows the saved vehicle and level, then on Drive records that vehicle and loads the gameplay
 * scene. Both the name on show and the vehicle driven come through savedVehicle, so they agree
 * even when the stored number is unusable. Back passes control to the menu.
 */
#include "game/menu/ShowroomStandIn.h"

#include <spdlog/spdlog.h>

#include "game/menu/Menus_Script_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"

int ShowroomStandIn::savedVehicle() const {
  const int car = engine().store().getInt("selectedCar", 0);
  // Accepts 0 to 6; a stored 7 or -1 falls through to vehicle 0.
  if (car >= 0 && car < kVehicleCount) return car;
  spdlog::warn("Saved vehicle {} is not one of 0..{}; offering vehicle 0", car, kVehicleCount - 1);
  return 0;
}

void ShowroomStandIn::onEnable() {
  if (Menus_Script_Handler::msh) Menus_Script_Handler::msh->notInStore = false;
  const int car = savedVehicle();
  // A name list shorter than the vehicle count leaves the text as it was.
  if (vehicleName && car < static_cast<int>(vehicleNames.size())) vehicleName->text = vehicleNames[static_cast<std::size_t>(car)];
  if (levelTitle) {
    levelTitle->text = std::string(GameConstant::selectedMode == 0 ? "Racing" : "Mega Ramp") + " - level " +
                       std::to_string(engine().store().getInt("Selected_level", 1));
  }
}

void ShowroomStandIn::update() {
  if (engine().service<engine::Input>().backKeyDown()) Back();
}

void ShowroomStandIn::Drive() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
  const int car = savedVehicle();
  // Writing the checked number back replaces an out-of-range save, and vehicleNo below gets the
  // same value.
  engine().store().setInt("selectedCar", car);
  GameConstant::vehicleNo = car;
  // The overlay goes up before the scene load is requested.
  if (Menus_Script_Handler::msh && Menus_Script_Handler::msh->loadingScreenObject) {
    Menus_Script_Handler::msh->loadingScreenObject->setActive(true);
  }
  spdlog::info("Driving level {} of mode {} with vehicle {}", engine().store().getInt("Selected_level", 1),
               GameConstant::selectedMode, car);
  engine().loadScene(kGameplayScene);
}

void ShowroomStandIn::Back() {
  if (Menus_Script_Handler::msh) Menus_Script_Handler::msh->backFromVehicleSelection();
}
