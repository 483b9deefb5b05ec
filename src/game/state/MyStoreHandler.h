#pragma once
// The coin wallet and the price list. One wallet lives on an object made in
// the splash scene and survives every scene load; a later copy destroys its
// own object by the end of that frame, so the first wallet's prices hold.
//
// The wallet keeps no balance of its own: the balance is the int stored
// under "totalCoins_Earned" (0 while absent). Every read goes to the store and
// every change is written back at once.
//
// A purchase is done by the caller, always in this order: compare
// getTotalCoins() with the price (an equal balance is enough), subtract,
// then write the ownership key. Sums of coins go through addCoins() or
// saturatingSum(), so a balance near the top of the 32-bit range stops there
// instead of wrapping round to a negative one.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class MyStoreHandler : public engine::Component {
public:
  /// The live wallet: the first one created; never cleared.
  static inline engine::Ref<MyStoreHandler> myStoreInstance;

  // Scene settings (prices in coins).
  std::vector<std::int32_t> totalRewardsPerLevel;  ///< by level number
  std::vector<std::int32_t> costOfProduct;         ///< by vehicle 0..6; entry 0 is never charged
  std::vector<std::int32_t> costOfColors;          ///< by colour index, the same for every vehicle
  std::vector<std::int32_t> costOfDecles;          ///< by decal index, the same for every vehicle
  std::int32_t videoReward = 0;                    ///< a rewarded video watched from the menu

  void awake() override;

  /// The stored balance; a negative stored value is read as 0 (logged).
  int getTotalCoins();
  void setTotalCoins(int temp);

  // Table lookups. An index outside the table is logged and answers 0 for a
  // reward and INT32_MAX for a price; buyProduct answers false for it.
  int assignCoinsPerLevel(int levelNumber);
  int returnCostOfProduct(int productNumber);
  int returnCostOfColor(int colorNumber);
  int returnCostOfDecle(int decleNumber);

  /// Whether vehicle `productNumber` is affordable; changes nothing.
  bool buyProduct(int productNumber);

  /// Adds `amount` (negative to spend) to the stored balance, held within
  /// 0..INT32_MAX, and returns the new balance.
  int addCoins(std::int64_t amount);
  /// The same, with `alongside` stored in the same change: a game killed
  /// at any moment has either both the coins and those keys, or neither.
  int addCoinsWith(std::int64_t amount, const std::vector<std::pair<std::string, int>>& alongside);
  /// `balance + amount`, held within 0..INT32_MAX.
  static int saturatingSum(std::int64_t balance, std::int64_t amount);

private:
  bool returnCheckTotalCoinsForProduct(int productNumber);
};
