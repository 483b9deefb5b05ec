#pragma once
// Buying with coins, all or nothing: the new balance and the ownership key of
// what it bought are written to the store as one change, so a game killed in
// the middle of a purchase has either paid and owns it, or neither.

#include <string>

class MyStoreHandler;

namespace engine {
class Store;
}

namespace coin_purchase {

/// The ownership keys of what the showroom sells.
std::string vehicleKey(int vehicleId);                 ///< "Car<id>"
std::string colorKey(int vehicleId, int colorIndex);   ///< "COLOR_STATUS_<id>_<colour>"
std::string decleKey(int vehicleId, int decleIndex);   ///< "DECLE_STATUS_<id>_<decal>"

/// Takes `price` from the wallet's balance and stores 1 under `ownershipKey`,
/// in one write. A balance below the price (an equal one is enough) or a
/// negative price changes nothing and answers false.
bool payAndOwn(MyStoreHandler& wallet, engine::Store& store, int price, const std::string& ownershipKey);

}  // namespace coin_purchase
