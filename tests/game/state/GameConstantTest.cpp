// Status keys of the persistent store: their names and their defaults.

#include <gtest/gtest.h>

#include "game/state/GameConstant.h"
#include "support/EngineFixture.h"

namespace {

// Checks the status getters and setters of GameConstant against the raw keys in the store. The
// counters and selections are statics that outlive a test, so the constructor puts them back
// first.
class GameConstantTest : public testing_support::EngineFixture {
protected:
  GameConstantTest() { GameConstant::resetStatics(); }
};

TEST_F(GameConstantTest, EmptyStoreOwnsOnlyTheFirstItemOfEachFamily) {
  for (int car = 0; car <= 6; ++car) {
    // No key has been written, so these are defaults: index 0 reads as owned, later ones as
    // locked.
    EXPECT_EQ(GameConstant::GetColorStatus(car, 0), 1);
    EXPECT_EQ(GameConstant::GetDecleStatus(car, 0), 1);
    EXPECT_EQ(GameConstant::GetColorStatus(car, 1), 0);
    EXPECT_EQ(GameConstant::GetDecleStatus(car, 2), 0);
  }
  for (int mode : {0, 1}) {
    EXPECT_TRUE(GameConstant::GetLevelStatus(mode, 0));
    EXPECT_FALSE(GameConstant::GetLevelStatus(mode, 1));
  }
}

TEST_F(GameConstantTest, SettersWriteExactlyTheirKey) {
  // The key is the family name, then mode or car, then item: mode 0, level 3 gives
  // LEVEL_STATUS_0_3, and level 3 of mode 1 stays closed.
  GameConstant::SetLevelStatus(0, 3);
  EXPECT_EQ(store().getInt("LEVEL_STATUS_0_3"), 1);
  EXPECT_TRUE(GameConstant::GetLevelStatus(0, 3));
  EXPECT_FALSE(GameConstant::GetLevelStatus(1, 3));
  GameConstant::SetColorStatus(6, 10);
  EXPECT_TRUE(store().hasKey("COLOR_STATUS_6_10"));
  GameConstant::SetDecleStatus(2, 1);
  EXPECT_EQ(GameConstant::GetDecleStatus(2, 1), 1);
  EXPECT_TRUE(store().hasKey("DECLE_STATUS_2_1"));
}

TEST_F(GameConstantTest, OnlyOneCountsAsAnOpenLevel) {
  // Level status compares with 1, so a stored 2 reads as closed.
  store().setInt("LEVEL_STATUS_1_4", 2);
  EXPECT_FALSE(GameConstant::GetLevelStatus(1, 4));
  store().setInt("COLOR_STATUS_1_4", 2);
  EXPECT_EQ(GameConstant::GetColorStatus(1, 4), 2);  // raw value; callers decide
}

TEST_F(GameConstantTest, FreshProcessValues) {
  EXPECT_EQ(GameConstant::nosCount, 1);
  EXPECT_EQ(GameConstant::respawnCount, 1);
  EXPECT_EQ(GameConstant::selectedMode, 0);
  EXPECT_EQ(GameConstant::vehicleNo, 0);
  EXPECT_EQ(GameConstant::modeSuffix(0), "_Racing");
  EXPECT_EQ(GameConstant::modeSuffix(1), "_MegaRamp");
}

}  // namespace
