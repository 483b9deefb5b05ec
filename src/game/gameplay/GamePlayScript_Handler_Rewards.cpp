// Rewarded-video offers: the reward of the last watch button pressed is
// granted when the advertising service reports the video as shown. The
// offers before and during the run (nitrous, extra time, revive) act only
// while the run is undecided, and their rewards wait for the ad's closing
// card to go: the run stands still under a full-screen ad.

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "game/track/CheckPoint_Respawn.h"

namespace {
/// Seconds the extra-time reward adds to the clock.
constexpr float kExtraTime = 40;
// Coins and seconds for the repeated count-up; its 1.2 s fit inside the 2 s for which the game
// stays unfrozen.
constexpr int kDoubleCoins = 2000;
constexpr float kDoubleCoinsSeconds = 1.2f;
/// The double-coins count runs at full speed this long before the freeze returns.
constexpr double kDoubleCoinsUnfrozen = 2.0;
}  // namespace

void GamePlayScript_Handler::onEnable() {
  // The callback holds a handle instead of a raw pointer, so a report that arrives after this
  // object is gone does nothing.
  engine::Ref<GamePlayScript_Handler> self(this);
  rewardToken_ = engine().service<ads::AdMediationService>().onRewardedVideoShown().subscribe([self] {
    if (self) self->RewardedVideoComplete1();
  });
}

void GamePlayScript_Handler::onDisable() {
  // Pairs with onEnable(): without it, enabling the object again would add a second subscription
  // and one video would grant its reward twice.
  engine().service<ads::AdMediationService>().onRewardedVideoShown().unsubscribe(rewardToken_);
  rewardToken_ = 0;
}

void GamePlayScript_Handler::WatchVideo_Nos_Clicked() {
  if (countdownStarted_ || runDecided()) {
    spdlog::info("Nitrous video not asked for: the offer is answered");
    return;
  }
  Videoreward = RewardType::Nos;
  AdsUtility::showRewardedVideo();
  CustomAnalytics::logDesignEvent("WatchVideo_Nos_Clicked");
}

void GamePlayScript_Handler::WatchVideo_Time_Clicked() {
  if (runDecided()) {
    spdlog::info("Extra-time video not asked for: the run is decided");
    return;
  }
  Videoreward = RewardType::Time;
  AdsUtility::showRewardedVideo();
  CustomAnalytics::logDesignEvent("Watch_Video_Time");
}

void GamePlayScript_Handler::WatchVideo_Revive_Clicked() {
  if (runDecided()) {
    spdlog::info("Revive video not asked for: the run is decided");
    return;
  }
  Videoreward = RewardType::Revive;
  AdsUtility::showRewardedVideo();
  CustomAnalytics::logDesignEvent("WatchVideo_Revive_Clicked");
}

void GamePlayScript_Handler::WatchVideo_2x_Clicked() {
  // The results screen stands frozen; the video and the count run at speed.
  engine().time().setTimeScale(1);
  Videoreward = RewardType::Reward_2x;
  AdsUtility::showRewardedVideo();
  CustomAnalytics::logDesignEvent("WatchVideo_2x_Clicked");
}

void GamePlayScript_Handler::RewardedVideoComplete1() {
  // The double coins are the player's the moment the video has run, and are
  // stored at once. What the other rewards do to the run (a countdown, the
  // clock, a revive) waits until the player has closed the ad's card.
  if (Videoreward != RewardType::Reward_2x && fullScreenAdUp()) {
    rewardOwed_ = Videoreward;
    spdlog::info("Reward earned: it takes effect when the ad is closed");
    return;
  }
  grantReward(Videoreward);
}

void GamePlayScript_Handler::grantReward(RewardType reward) {
  if (leaving_) {
    spdlog::info("Rewarded video shown while the scene is being left; no reward");
    return;
  }
  if (reward != RewardType::Reward_2x && runDecided()) {
    spdlog::info("Reward ignored: the run is decided");
    return;
  }
  switch (reward) {
    case RewardType::Nos:
      After_WatchVideoNos();
      break;
    case RewardType::Time:
      TimeReward();
      break;
    case RewardType::Revive:
      CheckPoint_Respawn::gcp->revive();
      break;
    case RewardType::Reward_2x:
      After_WatchVideo_2x();
      break;
  }
}

void GamePlayScript_Handler::After_WatchVideoNos() {
  if (countdownStarted_) {
    spdlog::info("Nitrous reward ignored: the offer is answered");
    return;
  }
  GameConstant::nosCount = 3;
  boostText->text = std::to_string(GameConstant::nosCount);
  answerNosOffer();
}

void GamePlayScript_Handler::TimeReward() {
  gph->WatchVideoDialogue_Time->setActive(false);
  gph->IsGameStarted = true;
  timeTicker->setActive(false);
  AddTime(kExtraTime);
  releaseCar();
}

void GamePlayScript_Handler::After_WatchVideo_2x() {
  // Stored at once, as the level's coins are; the count shows them arrive.
  settleCountUp();
  int to = MyStoreHandler::saturatingSum(coins, kDoubleCoins);
  if (MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get()) {
    coins = wallet->getTotalCoins();
    to = wallet->addCoins(kDoubleCoins);
    spdlog::info("Double-coins reward stored: balance {} -> {}", coins, to);
  } else {
    spdlog::error("No coin wallet: the double-coins reward is not stored");
  }
  countCoinsUp(to, kDoubleCoinsSeconds);
  startSequence(starsCalculate());
  startSequence(adjustTimeScele());
}

engine::Sequence GamePlayScript_Handler::adjustTimeScele() {
  // The wait below counts game time, so the scale has to be 1 first; at the frozen scale those two
  // seconds would not pass normally. Afterwards the results screen is frozen again.
  engine().time().setTimeScale(1);
  co_await engine::WaitForSeconds{kDoubleCoinsUnfrozen};
  engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
}

void GamePlayScript_Handler::SkipButton_Time() {
  if (runDecided()) {
    spdlog::info("Extra-time skip ignored: the run is decided");
    return;
  }
  WatchVideoDialogue_Time->setActive(false);
  level_fail_test = true;
}

void GamePlayScript_Handler::WatchVideoSkiped() {
  if (runDecided()) {
    spdlog::info("Revive skip ignored: the run is decided");
    return;
  }
  CheckPoint_Respawn::gcp->SkipReward();
}

bool GamePlayScript_Handler::fullScreenAdUp() {
  // Either kind of advert is enough: an interstitial counts while the service holds a value for
  // it, a rewarded video while it is playing.
  auto& service = engine().service<ads::AdMediationService>();
  return service.interstitialShown().has_value() || service.rewardedVideoPlaying();
}
