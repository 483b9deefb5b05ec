#pragma once
// The wallet's price list and rewards, as the splash scene sets them on the
// one wallet of the game. Amounts are coins.
//
// Vehicle k costs at most 5000 x k (k = 1..5) and vehicle 6 at most 30000:
// the showroom offers vehicle k once the balance reaches 5000 x k, and a
// player held by that offer must be able to pay. Colour and decal prices are
// one table for every vehicle, with an entry for each index any vehicle
// offers; entry 0 of each is owned from the start.

#include <cstdint>
#include <vector>

namespace scenes {

struct StorePrices {
  /// By vehicle number 0..6; vehicle 0 is owned from the start.
  std::vector<std::int32_t> costOfProduct{0, 2500, 6000, 12000, 18000, 24000, 30000};
  /// By paint colour index.
  std::vector<std::int32_t> costOfColors{0, 500, 750, 1000, 1500};
  /// By decal index.
  std::vector<std::int32_t> costOfDecles{0, 800, 1200, 1600};
  /// By level number; a completed level pays 2000 (counted up on the results screen).
  std::vector<std::int32_t> totalRewardsPerLevel = std::vector<std::int32_t>(kLevelSlots, 2000);
  /// Coins for a rewarded video watched from the level list.
  std::int32_t videoReward = 500;

  /// Level numbers the reward table covers (0..kLevelSlots-1).
  static constexpr std::size_t kLevelSlots = 31;
};

}  // namespace scenes
