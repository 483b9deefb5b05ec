#include "game/state/MyStoreHandler.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

constexpr const char* kBalanceKey = "totalCoins_Earned";
constexpr std::int64_t kMaxBalance = std::numeric_limits<std::int32_t>::max();

/// Entry `index` of a table, or `fallback` (logged) when the index is outside it.
int entryOf(const std::vector<std::int32_t>& table, int index, const char* tableName, int fallback) {
  if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
    spdlog::error("Wallet: {} has no entry {} (it has {}); using {}", tableName, index, table.size(), fallback);
    return fallback;
  }
  return table[static_cast<std::size_t>(index)];
}

/// What a price outside the list costs: more than any balance can reach.
constexpr int kUnbuyable = std::numeric_limits<std::int32_t>::max();

}  // namespace

void MyStoreHandler::awake() {
  if (!myStoreInstance) {
    myStoreInstance = this;
  } else if (myStoreInstance.get() != this) {
    // A scene holding a wallet was loaded again: the first one's prices hold.
    gameObject().destroy();
  }
  gameObject().dontDestroyOnLoad();
}

int MyStoreHandler::getTotalCoins() {
  const int stored = engine().store().getInt(kBalanceKey, 0);
  if (stored < 0) {
    // The game never stores a negative balance; the save was damaged.
    spdlog::error("Wallet: stored balance {} is negative; reading it as 0", stored);
    return 0;
  }
  return stored;
}

void MyStoreHandler::setTotalCoins(int temp) { engine().store().setInt(kBalanceKey, temp); }

int MyStoreHandler::assignCoinsPerLevel(int levelNumber) {
  return entryOf(totalRewardsPerLevel, levelNumber, "totalRewardsPerLevel", 0);
}

int MyStoreHandler::returnCostOfProduct(int productNumber) {
  return entryOf(costOfProduct, productNumber, "costOfProduct", kUnbuyable);
}

int MyStoreHandler::returnCostOfColor(int colorNumber) {
  return entryOf(costOfColors, colorNumber, "costOfColors", kUnbuyable);
}

int MyStoreHandler::returnCostOfDecle(int decleNumber) {
  return entryOf(costOfDecles, decleNumber, "costOfDecles", kUnbuyable);
}

bool MyStoreHandler::returnCheckTotalCoinsForProduct(int productNumber) {
  // A vehicle the list has no price for is never affordable, whatever the balance.
  if (productNumber < 0 || static_cast<std::size_t>(productNumber) >= costOfProduct.size()) {
    spdlog::error("Wallet: costOfProduct has no entry {} (it has {}); not affordable", productNumber, costOfProduct.size());
    return false;
  }
  return getTotalCoins() >= costOfProduct[static_cast<std::size_t>(productNumber)];
}

bool MyStoreHandler::buyProduct(int productNumber) { return returnCheckTotalCoinsForProduct(productNumber); }

int MyStoreHandler::saturatingSum(std::int64_t balance, std::int64_t amount) {
  // Both halves fit in 32 bits in every real call; clamp them first so the
  // 64-bit sum itself can never overflow.
  const std::int64_t sum = std::clamp(balance, -kMaxBalance, kMaxBalance) + std::clamp(amount, -2 * kMaxBalance, 2 * kMaxBalance);
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMaxBalance));
}

int MyStoreHandler::addCoins(std::int64_t amount) { return addCoinsWith(amount, {}); }

int MyStoreHandler::addCoinsWith(std::int64_t amount, const std::vector<std::pair<std::string, int>>& alongside) {
  const int before = getTotalCoins();
  const int after = saturatingSum(before, amount);
  const std::int64_t asked = std::clamp(amount, -2 * kMaxBalance, 2 * kMaxBalance);
  if (after != before + asked) {
    spdlog::warn("Wallet: {} {:+} coins leaves the range 0..{}; the balance is held at {}", before, amount, kMaxBalance, after);
  }
  if (alongside.empty()) {
    setTotalCoins(after);
  } else {
    std::vector<std::pair<std::string, int>> change{{kBalanceKey, after}};
    change.insert(change.end(), alongside.begin(), alongside.end());
    engine().store().setInts(change);
  }
  return after;
}
