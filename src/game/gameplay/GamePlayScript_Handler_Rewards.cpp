// Rewarded-video offers: the reward of the last watch button pressed is
// granted when the advertising service reports the video as shown.

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"

void GamePlayScript_Handler::onEnable() {
  engine::Ref<GamePlayScript_Handler> self(this);
  rewardToken_ = engine().service<ads::AdMediationService>().onRewardedVideoShown().subscribe([self] {
    if (self) self->RewardedVideoComplete1();
  });
}

void GamePlayScript_Handler::onDisable() {
  engine().service<ads::AdMediationService>().onRewardedVideoShown().unsubscribe(rewardToken_);
  rewardToken_ = 0;
}

void GamePlayScript_Handler::WatchVideo_Nos_Clicked() {
  Videoreward = RewardType::Nos;
  AdsUtility::showRewardedVideo();
  CustomAnalytics::logDesignEvent("WatchVideo_Nos_Clicked");
}

void GamePlayScript_Handler::RewardedVideoComplete1() {
  switch (Videoreward) {
    case RewardType::Nos:
      After_WatchVideoNos();
      break;
    // The extra-time, revive and double-coins rewards arrive with the clock,
    // the checkpoints and the results screen.
    case RewardType::Time:
    case RewardType::Revive:
    case RewardType::Reward_2x:
      break;
  }
}

void GamePlayScript_Handler::After_WatchVideoNos() {
  WatchVideoDialogue_Nos->setActive(false);
  GameConstant::nosCount = 3;
  boostText->text = std::to_string(GameConstant::nosCount);
  startSequence(ReadyOneTwoThreeGo());
}
