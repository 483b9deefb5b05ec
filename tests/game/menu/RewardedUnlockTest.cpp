// The rewarded level unlock on a list longer than the game's: which position
// it opens, and when the offer is shown.

#include <gtest/gtest.h>

#include "game/menu/Menus_Script_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/engine/ui/Button.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

class RewardedUnlock : public testing_support::EngineFixture {
protected:
  RewardedUnlock() {
    GameConstant::resetStatics();
    // Never activated: the case calls the level operations alone.
    GameObject& host = object("Menu");
    host.setActive(false);
    menu = &host.addComponent<Menus_Script_Handler>();
    menu->unlockLevelsButton = object("UnlockLevelsButton");
    for (int mode : {0, 1}) {
      for (int i = 0; i < 4; ++i) {
        GameObject& b = object("Level" + std::to_string(mode) + std::to_string(i));
        b.addComponent<engine::Button>();
        object("Lock", &b);
        (mode == 0 ? menu->stuntMode : menu->racingMode).emplace_back(b);
      }
    }
  }
  bool locked(int mode, int i) {
    const auto& list = mode == 0 ? menu->stuntMode : menu->racingMode;
    return list[static_cast<std::size_t>(i)]->transform().child(0).gameObject().activeSelf();
  }

  Menus_Script_Handler* menu = nullptr;
};

TEST_F(RewardedUnlock, OpensTheLowestLockedPositionAndHidesTheOfferOnlyAtTheLast) {
  GameConstant::selectedMode = 1;
  GameConstant::SetLevelStatus(1, 2);  // opened out of order: position 1 is still the lowest locked
  menu->xpRewarded = false;
  struct Step {
    int opens;
    bool offerStays;
  };
  for (const Step step : {Step{1, true}, Step{3, false}}) {
    menu->rewardedAdCompleted();
    EXPECT_TRUE(GameConstant::GetLevelStatus(1, step.opens));
    EXPECT_FALSE(locked(1, step.opens));
    EXPECT_EQ(menu->unlockLevelsButton->activeSelf(), step.offerStays) << "after opening " << step.opens;
  }
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(GameConstant::GetLevelStatus(0, i)) << "mode 0 position " << i;
  EXPECT_TRUE(locked(0, 1));

  menu->unlockLevelsButton->setActive(true);
  menu->rewardedAdCompleted();  // everything open: nothing to offer
  EXPECT_FALSE(menu->unlockLevelsButton->activeSelf());
}

// One control serves both lists: a mode whose levels are all open shows no
// offer, and the other mode, with levels still locked, shows it again.
TEST_F(RewardedUnlock, TheOfferFollowsTheModeWhoseListIsShown) {
  for (int i = 1; i < 4; ++i) GameConstant::SetLevelStatus(0, i);  // mode 0 finished
  menu->level_selection_Bigner = object("RacingList");
  menu->level_selection_Amteur = object("MegaRampList");
  menu->mode_selection = object("Modes");
  menu->BiggnerLevels();
  EXPECT_FALSE(menu->unlockLevelsButton->activeSelf()) << "mode 0 has nothing left to open";
  menu->AmateurLevels();
  EXPECT_TRUE(menu->unlockLevelsButton->activeSelf()) << "mode 1 still has locked levels";
  menu->BiggnerLevels();
  EXPECT_FALSE(menu->unlockLevelsButton->activeSelf());
}

TEST_F(RewardedUnlock, CompletingTheLastLevelLeavesTheOfferShown) {
  GameConstant::SetLevelStatus(0, 3);  // what completing level 3 writes
  menu->levelCheck();
  EXPECT_FALSE(locked(0, 3));
  EXPECT_TRUE(menu->unlockLevelsButton->activeSelf());
  EXPECT_FALSE(menu->stuntMode[1]->getComponent<engine::Button>()->interactable);
  EXPECT_TRUE(menu->stuntMode[3]->getComponent<engine::Button>()->interactable);
}

}  // namespace
