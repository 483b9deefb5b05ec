// Mode and level selection, and the rewarded offers of the level lists.

#include <spdlog/spdlog.h>

#include "game/menu/Menus_Script_Handler.h"
#include "game/menu/VehicleSelection_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"

void Menus_Script_Handler::BiggnerLevels() {
  clickSound();
  level_selection_Bigner->setActive(true);
  mode_selection->setActive(false);
  GameConstant::selectedMode = 0;
  refreshUnlockOffer();
  CustomAnalytics::logDesignEvent("User_Selected_Racing_Mode");
}

void Menus_Script_Handler::AmateurLevels() {
  clickSound();
  level_selection_Amteur->setActive(true);
  mode_selection->setActive(false);
  GameConstant::selectedMode = 1;
  refreshUnlockOffer();
  CustomAnalytics::logDesignEvent("User_Selected_MegaRamp_Mode");
}

void Menus_Script_Handler::refreshLocks(const std::vector<Object>& buttons, int mode) {
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool open = GameConstant::GetLevelStatus(mode, static_cast<int>(i));
    buttons[i]->transform().child(0).gameObject().setActive(!open);
    // The lock keeps the button under it from being pressed.
    if (auto* button = buttons[i]->getComponent<engine::Button>()) button->interactable = open;
  }
}

const std::vector<Menus_Script_Handler::Object>* Menus_Script_Handler::levelButtons(int mode) const {
  return mode == 0 ? &stuntMode : mode == 1 ? &racingMode : nullptr;
}

void Menus_Script_Handler::levelCheck() {
  refreshLocks(stuntMode, 0);
  refreshLocks(racingMode, 1);
  refreshUnlockOffer();
}

// A video that opens nothing would cost the player its length for nothing,
// and the one control serves both lists: it is set again whenever a list
// opens or a level does, rather than only hidden when a video opens a
// mode's last level (which left it hidden for the other mode, and shown in
// a mode the player had finished).
void Menus_Script_Handler::refreshUnlockOffer() {
  if (!unlockLevelsButton) return;
  const int mode = GameConstant::selectedMode;
  const std::vector<Object>* buttons = levelButtons(mode);
  bool anyLocked = false;
  for (std::size_t i = 0; buttons && i < buttons->size(); ++i) {
    anyLocked = anyLocked || ((*buttons)[i] && !GameConstant::GetLevelStatus(mode, static_cast<int>(i)));
  }
  unlockLevelsButton->setActive(anyLocked);
}

void Menus_Script_Handler::level_selection_initaliztion() {
  engine().time().setTimeScale(1.0f);
  levelCheck();
}

void Menus_Script_Handler::PlayLevel(int levelNumber) {
  AdsUtility::hideBigBanner();
  AdsUtility::showBanner();
  clickSound();
  AdsUtility::showAd(5);
  engine().store().setInt("Selected_level", levelNumber);
  spdlog::info("Level {} of mode {} chosen", levelNumber, GameConstant::selectedMode);
  level_selection_Bigner->setActive(false);
  level_selection_Amteur->setActive(false);
  // Showing the showroom enables its controller, which takes over from here.
  vehicleSelection_Canvas->setActive(true);
  vehicleSelection_Stage->setActive(true);
  vsh->initializeData();
}

void Menus_Script_Handler::showRewardedAd() {
  xpRewarded = false;
  rewardPending_ = true;
  AdsUtility::showRewardedVideo();
}

void Menus_Script_Handler::showRewardedAd_Coins() {
  xpRewarded = true;
  rewardPending_ = true;
  AdsUtility::showRewardedVideo();
}

void Menus_Script_Handler::rewardedAdCompleted() {
  spdlog::debug("levels unlocked out side");
  if (xpRewarded) {
    MyStoreHandler::myStoreInstance->addCoins(MyStoreHandler::myStoreInstance->videoReward);
    updateAllCoins();
    spdlog::debug("levels unlocked inside");
    return;
  }
  const int mode = GameConstant::selectedMode;
  if (const std::vector<Object>* buttons = levelButtons(mode)) {
    const int count = static_cast<int>(buttons->size());
    for (int i = 0; i < count; ++i) {
      if (GameConstant::GetLevelStatus(mode, i)) continue;
      GameConstant::SetLevelStatus(mode, i);
      break;
    }
  }
  spdlog::debug("levels unlocked");
  engine().time().setTimeScale(1.0f);
  levelCheck();
}
