// The showroom: browsing, the stats and models, the lock panel, unlocking a
// vehicle with coins, the purchase prompt, the turntable and the selection.

#include "game/menu/VehicleSelection_Handler.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <spdlog/spdlog.h>

#include "game/menu/CoinPurchase.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace {

using Object = VehicleSelection_Handler::Object;

void show(const Object& object, bool on) { object->setActive(on); }

void setInteractable(const Object& object, bool on) {
  if (auto* b = object->getComponent<engine::Button>()) b->interactable = on;
}

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// The first vehicle of the prompt's order, "Car1".."Car6", that is not owned; 0 when all are.
int firstLockedCar(engine::Store& store) {
  for (int k = 1; k <= 6; ++k) {
    if (store.getInt("Car" + std::to_string(k), 0) == 0) return k;
  }
  return 0;
}

/// Whether balance `b` lies in vehicle k's band of the purchase prompt.
bool inPromptBand(int k, int b) {
  const int low = VehicleSelection_Handler::kPromptBand * k;
  if (k == 6) return b >= low;
  return b >= low && b < low + VehicleSelection_Handler::kPromptBand;
}

}  // namespace

void VehicleSelection_Handler::awake() {
  const auto need = static_cast<std::size_t>(vehicleCount());
  if (vehicleStats.size() < need || vehicleColors.size() < need || vehicle.size() < need || carPaints.size() < need) {
    // The scene must give every vehicle a stats panel, swatches, a model and paint.
    spdlog::error("Showroom: {} vehicles but {} stats panels, {} swatch panels, {} models and {} paints", need,
                  vehicleStats.size(), vehicleColors.size(), vehicle.size(), carPaints.size());
    cameraLookAt_ZAxis.resize(std::min({vehicleStats.size(), vehicleColors.size(), vehicle.size(), carPaints.size(), need}));
  }
  checkPaintPrices();
  if (auto* image = colorBuyButton->getComponent<engine::Image>()) colorBuyTint_ = image->color;
  if (auto* image = decleBuyButton->getComponent<engine::Image>()) decleBuyTint_ = image->color;
}

void VehicleSelection_Handler::checkPaintPrices() {
  MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get();
  if (!wallet) {
    spdlog::error("Showroom: there is no wallet; no colour or decal is for sale");
    return;
  }
  for (std::size_t v = 0; v < carPaints.size(); ++v) {
    const CarPaint& paint = carPaints[v];
    for (std::size_t c = 1; c < paint.carColors.size(); ++c) {
      if (c >= wallet->costOfColors.size()) {
        spdlog::error("Showroom: vehicle {} offers colour {} but the price list stops at {}; it is not for sale", v, c,
                      wallet->costOfColors.size());
      }
    }
    for (std::size_t d = 1; d < paint.stickers.size(); ++d) {
      if (d >= wallet->costOfDecles.size()) {
        spdlog::error("Showroom: vehicle {} offers decal {} but the price list stops at {}; it is not for sale", v, d,
                      wallet->costOfDecles.size());
      }
    }
  }
}

void VehicleSelection_Handler::onEnable() {
  loading_ = false;
  Menus_Script_Handler::msh->updateAllCoins();
  shownId = GameConstant::vehicleNo;
  if (!validId(shownId)) {
    spdlog::warn("Showroom: vehicle {} is not one of 0..{}; opening on vehicle 0", shownId, vehicleCount() - 1);
    shownId = 0;
  }
  ShowEnoughCoinsTo_Purchase();
}

void VehicleSelection_Handler::clickSound() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

bool VehicleSelection_Handler::carOwned(int id) const {
  if (id == 0) return true;
  return engine().store().getInt(coin_purchase::vehicleKey(id), 0) != 0;
}

bool VehicleSelection_Handler::dialogueOpen() const {
  return (confirmationDialogue && confirmationDialogue->activeSelf()) || (insufficientCoins && insufficientCoins->activeSelf());
}

void VehicleSelection_Handler::initializeData() {
  Menus_Script_Handler::msh->notInStore = false;
  leftRight_Button_Activity();
}

void VehicleSelection_Handler::SelectionButtonEvent(const std::string& temp) {
  clickSound();
  if (temp == "Left") {
    shownId -= 1;
  } else if (temp == "Right") {
    shownId += 1;
  } else {
    return;
  }
  // The arrows hide at both ends, so a press never leaves the range; a
  // stray call is held at the end instead of reading past the lists.
  shownId = std::clamp(shownId, 0, std::max(vehicleCount() - 1, 0));
  leftRight_Button_Activity();
  startSequence(ButtonsDelay());
}

void VehicleSelection_Handler::leftRight_Button_Activity() {
  if (shownId == 0) {
    show(leftButton, false);
    show(carLocked, false);
    show(selectButton, true);
    show(unlockButton, false);
  } else {
    show(leftButton, true);
  }
  show(rightButton, shownId + 1 != vehicleCount());
  if (showStats) {
    showVehicleStats(shownId);
    startSequence(showVehicle(shownId));
  }
  if (shownId != 0) checkCarUnlock();
  // Owned vehicles only: the paint shop of one not owned would sell paint for
  // a car the player cannot drive, and its swatches would show the select control.
  if (paintButton) show(paintButton, carOwned(shownId));
  if (vehicleName && static_cast<std::size_t>(shownId) < vehicleNames.size()) {
    vehicleName->text = vehicleNames[static_cast<std::size_t>(shownId)];
  }
}

void VehicleSelection_Handler::showVehicleStats(int vehicleId) {
  for (std::size_t i = 0; i < vehicleStats.size(); ++i) {
    show(vehicleStats[i], false);
    show(vehicleColors[i], false);
  }
  show(vehicleColors[static_cast<std::size_t>(vehicleId)], true);
  show(vehicleStats[static_cast<std::size_t>(vehicleId)], true);
  ShowEnoughCoinsTo_Purchase();
}

engine::Sequence VehicleSelection_Handler::showVehicle(int vehicleId) {
  co_await engine::WaitForSecondsRealtime{0.1};
  for (std::size_t i = 0; i < vehicleStats.size(); ++i) show(vehicle[i], false);
  show(vehicle[static_cast<std::size_t>(vehicleId)], true);
}

void VehicleSelection_Handler::checkCarUnlock() {
  if (carOwned(shownId)) {
    show(carLocked, false);
    show(selectButton, true);
    show(unlockButton, false);
    show(decleBuyButton, true);
    show(colorBuyButton, true);
  } else {
    show(carLocked, true);
    show(unlockButton, true);
    show(selectButton, false);
    Object priceHolder = carLocked->transform().child(2).gameObject();
    priceHolder->getComponent<engine::Text>()->text =
        std::to_string(MyStoreHandler::myStoreInstance->returnCostOfProduct(shownId));
    show(decleBuyButton, false);
    show(colorBuyButton, false);
  }
}

void VehicleSelection_Handler::ShowEnoughCoinsTo_Purchase() {
  engine::Store& store = engine().store();
  if (const int k = firstLockedCar(store); k != 0 && k < vehicleCount()) {
    if (inPromptBand(k, MyStoreHandler::myStoreInstance->getTotalCoins())) {
      shownId = k;
      setInteractable(rightButton, false);
      setInteractable(leftButton, false);
      setInteractable(backButton, false);
      show(buyButtonAnim, true);
    }
  }
  // The car on show wears the paint chosen for it, as it will in the level
  // (a preview not bought is dropped); the last previews (colorID, decleID)
  // stay for the buy controls.
  showChosenPaint();
  refreshSwatches();
}

void VehicleSelection_Handler::sayMissingCoins(int price) {
  const int balance = MyStoreHandler::myStoreInstance->getTotalCoins();
  if (missingCoinsText) missingCoinsText->text = "You need " + std::to_string(price - balance) + " more coins.";
  show(insufficientCoins, true);
}

void VehicleSelection_Handler::Confirmation_Dialogue() {
  clickSound();
  MyStoreHandler& wallet = *MyStoreHandler::myStoreInstance;
  const int balance = wallet.getTotalCoins();
  const int price = wallet.returnCostOfProduct(shownId);
  if (balance < price) {
    sayMissingCoins(price);
  } else {
    if (confirmationPrice) confirmationPrice->text = std::to_string(price);
    show(confirmationDialogue, true);
  }
}

void VehicleSelection_Handler::unlockCar() {
  clickSound();
  MyStoreHandler& wallet = *MyStoreHandler::myStoreInstance;
  const int price = wallet.returnCostOfProduct(shownId);
  // The confirmation is offered only to a balance that covers the price;
  // a call that comes some other way must not buy on credit.
  if (wallet.getTotalCoins() < price || shownId == 0) {
    spdlog::warn("Showroom: vehicle {} costs {} and the balance is {}; not unlocked", shownId, price, wallet.getTotalCoins());
    show(confirmationDialogue, false);
    return;
  }
  // The coins and the key of the vehicle are stored as one change.
  if (!coin_purchase::payAndOwn(wallet, engine().store(), price, coin_purchase::vehicleKey(shownId))) return;
  startSequence(particleEffect());
  show(carLocked, false);
  show(selectButton, true);
  show(unlockButton, false);
  Menus_Script_Handler::msh->updateAllCoins();
  show(confirmationDialogue, false);
  setInteractable(rightButton, true);
  setInteractable(leftButton, true);
  setInteractable(backButton, true);
  show(buyButtonAnim, false);
  if (paintButton) show(paintButton, true);
  spdlog::info("Showroom: vehicle {} unlocked for {} coins", shownId, price);
}

engine::Sequence VehicleSelection_Handler::particleEffect() {
  show(particles, true);
  // Every unlock bursts anew, not only the first.
  for (auto* system : particles->getComponentsInChildren<engine::ParticleSystem>()) system->play();
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->CarUnlockedSound();
  co_await engine::WaitForSeconds{kCelebrationSeconds};
  show(particles, false);
}

void VehicleSelection_Handler::notOpenStore() {
  clickSound();
  show(insufficientCoins, false);
}

void VehicleSelection_Handler::closeConfirmation() {
  clickSound();
  show(confirmationDialogue, false);
}

void VehicleSelection_Handler::selectCurrentCar() {
  clickSound();
  if (loading_) return;  // one scene load per visit, however often it is pressed
  loading_ = true;
  GameConstant::vehicleNo = shownId;
  engine().store().setInt("selectedCar", shownId);
  spdlog::info("Driving level {} of mode {} with vehicle {}", engine().store().getInt("Selected_level", 1),
               GameConstant::selectedMode, shownId);
  startSequence(delayedSceneStart());
}

engine::Sequence VehicleSelection_Handler::delayedSceneStart() {
  Menus_Script_Handler& menu = *Menus_Script_Handler::msh;
  // With the loading bar up, the bar loads the level itself, in the
  // background, and lets it in once it has held it long enough to fill: a
  // load of ours at 3 s would cut its fill short. Without a bar the plain
  // overlay covers the wait and the load is ours.
  const bool barLoads = static_cast<bool>(menu.levelLoadingScreen);
  show(selectButton, false);
  AdsUtility::hideBanner();
  show(barLoads ? menu.levelLoadingScreen : menu.loadingScreenObject, true);
  AdsUtility::showBigBanner(BigBannerPosition::Right);
  co_await engine::WaitForSeconds{kSceneStartDelaySeconds};
  AdsUtility::hideBigBanner();
  if (!barLoads) engine().loadScene(GameConstant::kGameplayScene);
}

engine::Sequence VehicleSelection_Handler::ButtonsDelay() {
  setInteractable(rightButton, false);
  setInteractable(leftButton, false);
  co_await engine::WaitForSecondsRealtime{kArrowRestSeconds};
  setInteractable(rightButton, true);
  setInteractable(leftButton, true);
}

void VehicleSelection_Handler::backVehicleSelection() {
  if (inColorPicker) {
    inColorPicker = false;
    // The arrows come back only where there is a vehicle to go to, and the
    // select control only for a vehicle the player owns: vehicle 0 has no
    // left and the last no right, and a locked vehicle is never driven.
    show(leftButton, shownId != 0);
    show(rightButton, shownId + 1 != vehicleCount());
    show(videoCoins, true);
    show(coinBar, true);
    show(selectButton, carOwned(shownId));
    for (const Object& panel : colorPicker) show(panel, false);
    if (paintButton) show(paintButton, carOwned(shownId));
    // A preview not bought leaves with the pickers: the car shows what it drives in.
    showChosenPaint();
    return;
  }
  clickSound();
  AdsUtility::showBanner();
  Menus_Script_Handler::msh->backFromVehicleSelection();
}

void VehicleSelection_Handler::update() {
  // The back key does nothing here: the showroom is left, and its pickers
  // and dialogues closed, only through their own controls.
  engine::Input& input = engine().service<engine::Input>();

  // The turntable: a one-finger drag turns it, and left alone it settles
  // back to a slow turn of its own. A dialogue up front takes the drag.
  const float t = static_cast<float>(engine().time().deltaTime()) * 5.0f;
  if (input.touchCount() == 1 && !dialogueOpen()) {
    const engine::Touch& touch = input.touches().front();
    if (touch.phase == engine::TouchPhase::Moved) {
      const float d = std::clamp(touch.deltaPosition.x, -2.0f, 2.0f);
      x = lerp(x, d * cameraRotateSpeed, t);
    }
  } else {
    x = lerp(x, cameraRotateSpeed * 0.01f, t);
  }
  if (pivot) {
    pivot->transform().setRotation(glm::angleAxis(glm::radians(-x), glm::vec3(0, 1, 0)) * pivot->transform().rotation());
  }
}
