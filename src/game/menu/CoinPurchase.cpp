/*
 * Builds the store keys that mark vehicles, colours and decals as owned, and pays for them: the
 * balance is read through the wallet but written straight to the store.
 */
#include "game/menu/CoinPurchase.h"

#include "game/state/MyStoreHandler.h"
#include "platform/engine/Store.h"

#include <spdlog/spdlog.h>

namespace coin_purchase {
namespace {

// The wallet's balance key; the wallet reads it back on every getTotalCoins().
constexpr const char* kBalanceKey = "totalCoins_Earned";

// The underscore keeps pairs apart: vehicle 1 with index 23 ends in 1_23, vehicle 12 with index 3
// in 12_3.
std::string statusKey(const char* prefix, int vehicleId, int index) {
  return prefix + std::to_string(vehicleId) + "_" + std::to_string(index);
}

}  // namespace

std::string vehicleKey(int vehicleId) { return "Car" + std::to_string(vehicleId); }
std::string colorKey(int vehicleId, int colorIndex) { return statusKey("COLOR_STATUS_", vehicleId, colorIndex); }
std::string decleKey(int vehicleId, int decleIndex) { return statusKey("DECLE_STATUS_", vehicleId, decleIndex); }

bool payAndOwn(MyStoreHandler& wallet, engine::Store& store, int price, const std::string& ownershipKey) {
  const int balance = wallet.getTotalCoins();
  // Past this check the price lies between 0 and the balance, so the subtraction below cannot go
  // negative.
  if (price < 0 || balance < price) return false;
  store.setInts({{kBalanceKey, balance - price}, {ownershipKey, 1}});
  spdlog::info("Bought {} for {} coins; balance {}", ownershipKey, price, balance - price);
  return true;
}

}  // namespace coin_purchase
