/*
 * Shows one paint or decal of one vehicle as locked, priced or chosen, combining the saved
 * ownership with the showroom's present choice.
 */
#include "game/menu/PaintSwatch.h"

#include "game/menu/VehicleSelection_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "platform/engine/GameObject.h"

bool PaintSwatch::owned() const {
  return (kind == Kind::Color ? GameConstant::GetColorStatus(vehicleId, index) : GameConstant::GetDecleStatus(vehicleId, index)) != 0;
}

void PaintSwatch::refresh() {
  if (!showroom) return;
  const bool own = owned();
  const bool forSale = kind == Kind::Color ? showroom->colorForSale(index) : showroom->decleForSale(index);
  if (lockIcon) lockIcon->setActive(!own);
  if (priceTag) priceTag->setActive(!own);
  // The price is looked up only while the item is unowned; without a wallet, or when the showroom
  // does not sell it, "N/A" stands instead.
  if (priceText && !own) {
    MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get();
    if (forSale && wallet) {
      priceText->text = std::to_string(kind == Kind::Color ? wallet->returnCostOfColor(index) : wallet->returnCostOfDecle(index));
    } else {
      priceText->text = "N/A";
    }
  }
  const int chosen = kind == Kind::Color ? showroom->chosenColor() : showroom->chosenDecle();
  // An index alone is not enough, since another vehicle's swatch can have the same one; the ring
  // also needs this vehicle on show.
  if (chosenRing) chosenRing->setActive(chosen == index && showroom->shownId == vehicleId);
}
