// The paint and decal shop of the showroom: previews on the showroom model,
// the buy controls and their prices, buying with coins, and the pickers.

#include <spdlog/spdlog.h>

#include "game/menu/CoinPurchase.h"
#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/PaintSwatch.h"
#include "game/menu/VehicleSelection_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

namespace {

void show(const VehicleSelection_Handler::Object& object, bool on) { object->setActive(on); }

// Whether `index` has an entry in a price table: with 3 prices, 0 to 2 pass and -1 or 3 do not. An
// empty table passes nothing.
bool inTable(const std::vector<std::int32_t>& table, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < table.size();
}

}  // namespace

// True only with a store instance present, so code behind this check may use myStoreInstance. A
// colour past the end of the price table is not for sale, even if the car offers it.
bool VehicleSelection_Handler::colorForSale(int index) const {
  return MyStoreHandler::myStoreInstance && inTable(MyStoreHandler::myStoreInstance->costOfColors, index);
}

bool VehicleSelection_Handler::decleForSale(int index) const {
  return MyStoreHandler::myStoreInstance && inTable(MyStoreHandler::myStoreInstance->costOfDecles, index);
}

// Previews a colour on the showroom car and makes it the current one for the buy control. A bad
// index is logged and changes nothing; a shownId without an entry in carPaints throws from at().
void VehicleSelection_Handler::SetTexture(int colorIndex) {
  CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= paint.carColors.size()) {
    spdlog::error("Showroom: vehicle {} has no colour {} (it has {})", shownId, colorIndex, paint.carColors.size());
    return;
  }
  paint.colorMaterial->color = paint.carColors[static_cast<std::size_t>(colorIndex)];
  colorID = colorIndex;
  GameConstant::Color_No = colorIndex;
  // An owned colour is the player's choice for this car; one not owned yet
  // is only a preview until it is bought.
  if (GameConstant::GetColorStatus(shownId, colorIndex) != 0) GameConstant::SetSelectedColor(shownId, colorIndex);
  Check_unlockColor(colorIndex);
  refreshSwatches();
}

// The decal twin of SetTexture: it swaps a texture where that one sets a colour, and remembers the
// choice for the car only when the decal is owned.
void VehicleSelection_Handler::SetDecle(int decleIndex) {
  CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  if (decleIndex < 0 || static_cast<std::size_t>(decleIndex) >= paint.stickers.size()) {
    spdlog::error("Showroom: vehicle {} has no decal {} (it has {})", shownId, decleIndex, paint.stickers.size());
    return;
  }
  paint.stickersMaterial->mainTexture = paint.stickers[static_cast<std::size_t>(decleIndex)];
  decleID = decleIndex;
  GameConstant::Decle_No = decleIndex;
  if (GameConstant::GetDecleStatus(shownId, decleIndex) != 0) GameConstant::SetSelectedDecle(shownId, decleIndex);
  Check_unlockDecle(decleIndex);
  refreshSwatches();
}

// Sets the controls from this colour alone: owned shows select, unowned with a price shows buy,
// and unowned without one shows neither, with N/A as the price. selectButton is shared with the
// decal check, so whichever of the two ran last decides it.
void VehicleSelection_Handler::Check_unlockColor(int colorIndex) {
  const bool owned = GameConstant::GetColorStatus(shownId, colorIndex) != 0;
  const bool forSale = colorForSale(colorIndex);
  show(selectButton, owned);
  show(colorBuyButton, !owned && forSale);
  colorPrice->text = forSale ? std::to_string(MyStoreHandler::myStoreInstance->returnCostOfColor(colorIndex)) : "N/A";
  // Skipped without a price, as tintBuyControl reads the store instance with no check of its own.
  if (forSale) tintBuyControl(colorBuyButton, colorBuyTint_, MyStoreHandler::myStoreInstance->returnCostOfColor(colorIndex));
}

void VehicleSelection_Handler::Check_unlockDecle(int decleIndex) {
  const bool owned = GameConstant::GetDecleStatus(shownId, decleIndex) != 0;
  const bool forSale = decleForSale(decleIndex);
  show(selectButton, owned);
  show(decleBuyButton, !owned && forSale);
  DeclePrice->text = forSale ? std::to_string(MyStoreHandler::myStoreInstance->returnCostOfDecle(decleIndex)) : "N/A";
  if (forSale) tintBuyControl(decleBuyButton, decleBuyTint_, MyStoreHandler::myStoreInstance->returnCostOfDecle(decleIndex));
}

// One balance pays for both kinds, so a purchase of either can put the other out of reach: with
// 500 coins, a colour at 300 leaves 200, and a decal at 250 turns to the short-of-coins tint.
void VehicleSelection_Handler::retintBuyControls() {
  if (colorForSale(colorID)) tintBuyControl(colorBuyButton, colorBuyTint_, MyStoreHandler::myStoreInstance->returnCostOfColor(colorID));
  if (decleForSale(decleID)) tintBuyControl(decleBuyButton, decleBuyTint_, MyStoreHandler::myStoreInstance->returnCostOfDecle(decleID));
}

// Needs a live store instance. A balance equal to the price is enough and gives the button its own
// tint back; a button without an Image is left alone.
void VehicleSelection_Handler::tintBuyControl(const Object& button, const engine::Color& own, int price) {
  if (auto* image = button->getComponent<engine::Image>()) {
    image->color = MyStoreHandler::myStoreInstance->getTotalCoins() >= price ? own : shortOfCoinsTint;
  }
}

void VehicleSelection_Handler::BuyColorWithCoins() {
  const auto offered = carPaints.at(static_cast<std::size_t>(shownId)).carColors.size();
  // The car's own list and the price table can differ in length, so the index must lie within
  // both. This check also covers the later use of carColors and of the store instance.
  if (colorID < 0 || static_cast<std::size_t>(colorID) >= offered || !colorForSale(colorID)) {
    spdlog::warn("Showroom: colour {} of vehicle {} is not for sale", colorID, shownId);
    return;
  }
  // Owned already: a second press must not take the price again.
  if (GameConstant::GetColorStatus(shownId, colorID) != 0) {
    Check_unlockColor(colorID);
    return;
  }
  MyStoreHandler& wallet = *MyStoreHandler::myStoreInstance;
  const int price = wallet.returnCostOfColor(colorID);
  // A balance below the price buys nothing, and the player is told what is
  // missing, as for a car; otherwise the coins and the ownership are stored
  // as one change.
  if (wallet.getTotalCoins() < price) {
    sayMissingCoins(price);
    return;
  }
  // When the payment reports failure nothing below runs: the colour is neither selected nor
  // painted.
  if (!coin_purchase::payAndOwn(wallet, engine().store(), price, coin_purchase::colorKey(shownId, colorID))) return;
  // Bought to be worn: it is the car's colour from now on.
  GameConstant::SetSelectedColor(shownId, colorID);
  CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  if (paint.colorMaterial) paint.colorMaterial->color = paint.carColors[static_cast<std::size_t>(colorID)];
  Check_unlockColor(colorID);
  Menus_Script_Handler::msh->updateAllCoins();
  refreshSwatches();
  // Must follow the payment, since the tints are worked out from the balance that is left.
  retintBuyControls();
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->CoinAddupSound();
  spdlog::info("Showroom: colour {} of vehicle {} bought for {} coins", colorID, shownId, price);
}

// Goes through the same steps as BuyColorWithCoins: index, ownership, balance, payment, then the
// decal selected and put on the car.
void VehicleSelection_Handler::BuyDecleWithCoins() {
  const auto offered = carPaints.at(static_cast<std::size_t>(shownId)).stickers.size();
  if (decleID < 0 || static_cast<std::size_t>(decleID) >= offered || !decleForSale(decleID)) {
    spdlog::warn("Showroom: decal {} of vehicle {} is not for sale", decleID, shownId);
    return;
  }
  if (GameConstant::GetDecleStatus(shownId, decleID) != 0) {
    Check_unlockDecle(decleID);
    return;
  }
  MyStoreHandler& wallet = *MyStoreHandler::myStoreInstance;
  const int price = wallet.returnCostOfDecle(decleID);
  if (wallet.getTotalCoins() < price) {
    sayMissingCoins(price);
    return;
  }
  if (!coin_purchase::payAndOwn(wallet, engine().store(), price, coin_purchase::decleKey(shownId, decleID))) return;
  GameConstant::SetSelectedDecle(shownId, decleID);
  CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  if (paint.stickersMaterial) paint.stickersMaterial->mainTexture = paint.stickers[static_cast<std::size_t>(decleID)];
  Check_unlockDecle(decleID);
  Menus_Script_Handler::msh->updateAllCoins();
  refreshSwatches();
  retintBuyControls();
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->CoinAddupSound();
  spdlog::info("Showroom: decal {} of vehicle {} bought for {} coins", decleID, shownId, price);
}

void VehicleSelection_Handler::openColorPicker() {
  clickSound();
  if (!carOwned(shownId)) return;
  inColorPicker = true;
  show(leftButton, false);
  show(rightButton, false);
  show(videoCoins, false);
  show(paintButton, false);
  for (const Object& panel : colorPicker) show(panel, true);
  // The pickers open on what this car wears, the paint chosen for it.
  const CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  SetTexture(GameConstant::GetSelectedColor(shownId, static_cast<int>(paint.carColors.size())));
  // SetDecle runs second, so at this point selectButton follows the decal alone: an owned decal
  // beside a colour still to be bought would show it. The line after this sets it from both.
  SetDecle(GameConstant::GetSelectedDecle(shownId, static_cast<int>(paint.stickers.size())));
  // Both previews owned or not: the select control is there when both are.
  show(selectButton, GameConstant::GetColorStatus(shownId, colorID) != 0 && GameConstant::GetDecleStatus(shownId, decleID) != 0);
}

// Puts the chosen paint back on the model without touching colorID, decleID or the buy controls,
// so an unbought preview goes from the car but stays the current index.
void VehicleSelection_Handler::showChosenPaint() {
  CarPaint& paint = carPaints.at(static_cast<std::size_t>(shownId));
  if (paint.colorMaterial && !paint.carColors.empty()) {
    paint.colorMaterial->color =
        paint.carColors[static_cast<std::size_t>(GameConstant::GetSelectedColor(shownId, static_cast<int>(paint.carColors.size())))];
  }
  if (paint.stickersMaterial && !paint.stickers.empty()) {
    paint.stickersMaterial->mainTexture =
        paint.stickers[static_cast<std::size_t>(GameConstant::GetSelectedDecle(shownId, static_cast<int>(paint.stickers.size())))];
  }
}

// Looks the swatches up afresh on each call, so no list of them has to be kept here.
void VehicleSelection_Handler::refreshSwatches() {
  for (PaintSwatch* swatch : engine().findObjectsOfType<PaintSwatch>()) swatch->refresh();
}
