// The coin wallet: a balance that lives only in the store, purchases that an
// equal balance pays for, sums that stop at the 32-bit limit, and the price
// tables the real splash scene sets.

#include <algorithm>
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "game/state/MyStoreHandler.h"
#include "platform/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "scenes/vehicles/VehicleCatalog.h"
#include "support/EngineFixture.h"

namespace {

// Exercises the wallet on two levels: here with small tables set by hand, and in the derived
// fixture with the tables of the splash scene. Balances pass through the store, so tests can write
// the key directly and read it through the wallet, or the other way round.
class WalletTest : public testing_support::EngineFixture {
protected:
  // The instance reference is static; clearing it lets the first wallet a test makes become the
  // instance.
  WalletTest() { MyStoreHandler::myStoreInstance.reset(); }

  // The index into each table is the item number, so here vehicles 0 to 2 exist and vehicle 3 is
  // already outside. The object owns the returned component.
  MyStoreHandler& makeWallet(const char* name = "MyStoreHandler") {
    auto& w = object(name).addComponent<MyStoreHandler>();
    w.costOfProduct = {0, 2500, 6000};
    w.costOfColors = {0, 500};
    w.costOfDecles = {0, 800};
    w.totalRewardsPerLevel = {2000, 2000};
    return w;
  }
};

TEST_F(WalletTest, ALaterCopyDestroysItsOwnObjectAndTheFirstPricesHold) {
  MyStoreHandler& first = makeWallet("First");
  frames(1);
  MyStoreHandler& copy = makeWallet("Copy");
  copy.costOfProduct = {0, 1};
  // This reference turns false once the object is destroyed, so it can be tested after the frame,
  // when the plain reference above no longer may be used.
  engine::Ref<engine::GameObject> copyObject(copy.gameObject());
  EXPECT_EQ(MyStoreHandler::myStoreInstance.get(), &first);
  EXPECT_TRUE(copyObject) << "removed at the end of the frame, not at once";
  frames(1);
  EXPECT_FALSE(copyObject);
  EXPECT_EQ(MyStoreHandler::myStoreInstance->returnCostOfProduct(1), 2500);
}

TEST_F(WalletTest, TheBalanceIsTheStoredKey) {
  const struct {
    bool stored;
    int value;
    int balance;
  } cases[] = {
      {false, 0, 0},              // never earned anything
      {true, 1234, 1234},
      {true, INT_MAX, INT_MAX},
      {true, -50, 0},             // a damaged save reads as an empty wallet
  };
  MyStoreHandler& w = makeWallet();
  for (const auto& c : cases) {
    // Without this, the value of the previous row would remain and the unstored case would not be
    // tested.
    store().deleteKey("totalCoins_Earned");
    if (c.stored) store().setInt("totalCoins_Earned", c.value);
    EXPECT_EQ(w.getTotalCoins(), c.balance) << c.value;
  }
  w.setTotalCoins(700);
  EXPECT_EQ(store().getInt("totalCoins_Earned"), 700) << "written through at once";
}

TEST_F(WalletTest, AnEqualBalanceIsEnoughAndAskingBuysNothing) {
  MyStoreHandler& w = makeWallet();
  const struct {
    int balance;
    int vehicle;
    bool affordable;
  } cases[] = {
      {2500, 1, true}, {2499, 1, false}, {6000, 2, true}, {5999, 2, false},
      {0, 0, true},    {INT_MAX, 3, false},  // outside the table: never affordable
      {INT_MAX, -1, false},
  };
  for (const auto& c : cases) {
    w.setTotalCoins(c.balance);
    // A price lookup outside the table gives INT_MAX, which a balance of INT_MAX would match. The
    // answer for vehicle 3 must therefore come from a range check, not from comparing prices
    // alone.
    EXPECT_EQ(w.buyProduct(c.vehicle), c.affordable) << c.balance << " for vehicle " << c.vehicle;
    EXPECT_EQ(w.getTotalCoins(), c.balance) << "buyProduct only answers";
    // Ownership is a separate key, such as Car1, and asking for the price must not write it.
    EXPECT_FALSE(store().hasKey("Car" + std::to_string(c.vehicle)));
  }
}

TEST_F(WalletTest, LookupsOutsideTheirTableFallBack) {
  MyStoreHandler& w = makeWallet();
  EXPECT_EQ(w.returnCostOfColor(1), 500);
  EXPECT_EQ(w.returnCostOfDecle(1), 800);
  EXPECT_EQ(w.assignCoinsPerLevel(1), 2000);
  EXPECT_EQ(w.returnCostOfColor(9), INT_MAX);
  EXPECT_EQ(w.returnCostOfDecle(-1), INT_MAX);
  EXPECT_EQ(w.returnCostOfProduct(7), INT_MAX);
  // Prices fall back to INT_MAX but rewards to 0, so an unknown level pays nothing.
  EXPECT_EQ(w.assignCoinsPerLevel(40), 0);
}

TEST_F(WalletTest, CoinSumsStopAtTheEdgesOfTheRange) {
  const struct {
    std::int64_t balance, amount;
    int sum;
  } cases[] = {
      {1000, 2000, 3000},
      {INT_MAX - 1500, 2000, INT_MAX},     // a level reward on a near-full wallet
      {INT_MAX, INT_MAX, INT_MAX},
      {5000, -5000, 0},
      {100, -500, 0},
      {0, INT64_MAX, INT_MAX},
      {INT64_MIN, INT64_MAX, INT_MAX},
  };
  // In the last row the exact sum would be -1, yet INT_MAX is expected: a negative balance counts
  // as 0 before the amount is added. A negative amount still subtracts, with 0 as the floor.
  for (const auto& c : cases) EXPECT_EQ(MyStoreHandler::saturatingSum(c.balance, c.amount), c.sum) << c.balance << " + " << c.amount;

  MyStoreHandler& w = makeWallet();
  w.setTotalCoins(INT_MAX - 10);
  EXPECT_EQ(w.addCoins(2000), INT_MAX);
  EXPECT_EQ(store().getInt("totalCoins_Earned"), INT_MAX) << "not wrapped to a negative balance";
  // The subtraction starts from the capped balance; the 1990 coins that did not fit earlier are
  // gone.
  EXPECT_EQ(w.addCoins(-6000), INT_MAX - 6000);
}

// The tables the splash scene really sets.
class RealPriceTables : public WalletTest {
protected:
  // The base constructor has already cleared the instance, so the wallet found afterwards is the
  // one from the splash scene. Scenes must be registered before one can be loaded.
  RealPriceTables() {
    scenes::registerGameScenes(engine());
    engine().loadSceneNow(scenes::kSplash);
  }
};

TEST_F(RealPriceTables, EveryVehicleColourAndDecalHasAnAnswerablePrice) {
  ASSERT_TRUE(MyStoreHandler::myStoreInstance);
  const MyStoreHandler& w = *MyStoreHandler::myStoreInstance;
  // An assertion that stops the test, because the lines below index the table up to 6.
  ASSERT_EQ(w.costOfProduct.size(), 7u);
  EXPECT_EQ(w.costOfProduct[0], 0);
  // The showroom offers vehicle k from a balance of 5000 x k on.
  for (int k = 1; k <= 5; ++k) {
    // For k = 3 the price must lie between 1 and 15000, so a vehicle on offer can be paid for.
    EXPECT_GT(w.costOfProduct[static_cast<std::size_t>(k)], 0) << k;
    EXPECT_LE(w.costOfProduct[static_cast<std::size_t>(k)], 5000 * k) << k;
  }
  EXPECT_GT(w.costOfProduct[6], 0);
  EXPECT_LE(w.costOfProduct[6], 30000);

  // One colour table and one decal table serve all vehicles, so each must be as long as the
  // longest list of any vehicle.
  std::size_t colours = 0, decals = 0;
  for (const auto& list : scenes::VehicleCatalog::colours()) colours = std::max(colours, list.size());
  for (const auto& list : scenes::VehicleCatalog::decals()) decals = std::max(decals, list.size());
  ASSERT_GE(w.costOfColors.size(), colours);
  ASSERT_GE(w.costOfDecles.size(), decals);
  EXPECT_EQ(w.costOfColors[0], 0);
  EXPECT_EQ(w.costOfDecles[0], 0);
  for (std::size_t i = 1; i < colours; ++i) EXPECT_GT(w.costOfColors[i], 0) << "colour " << i;
  for (std::size_t i = 1; i < decals; ++i) EXPECT_GT(w.costOfDecles[i], 0) << "decal " << i;
  EXPECT_GT(w.videoReward, 0);
  EXPECT_GE(w.totalRewardsPerLevel.size(), 3u) << "levels 1 and 2 of each mode";
}

TEST_F(RealPriceTables, TheWalletSurvivesIntoTheMenu) {
  // If the scene change destroyed the wallet, this reference would turn false.
  engine::Ref<MyStoreHandler> wallet = MyStoreHandler::myStoreInstance;
  frames(3);
  ASSERT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_TRUE(wallet);
  EXPECT_EQ(MyStoreHandler::myStoreInstance, wallet);
}

}  // namespace
