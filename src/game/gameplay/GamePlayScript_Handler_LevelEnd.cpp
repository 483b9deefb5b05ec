// Level end: completion with its status key, rating prompt, results screen,
// coin count-up and stars; failure with its panel; the interstitial and the
// freeze that follow both; and the three ways out of the scene.

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/gameplay/starFxController.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/state/SoundManager_Script.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdMediationService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr float kCountUpSeconds = 1.3f;
/// The coin sound plays on every this-many-th update of a count-up.
constexpr int kCoinSoundEvery = 7;
/// The level whose first completion asks for a rating.
constexpr int kRatingLevel = 4;
constexpr double kEndingSceneSeconds = 6.0;
/// The results stand this long (real time) before the level-end interstitial
/// sequence starts; that sequence waits one more second.
constexpr double kStarsSeconds = 2.0;
constexpr double kInterstitialDelay = 1.0;
constexpr int kLevelEndPlacement = 2;

SoundManager_Script* soundManager() { return SoundManager_Script::_instance.get(); }

void muteSoundManagerListener() {
  if (SoundManager_Script* sound = soundManager()) {
    if (auto* listener = sound->gameObject().getComponent<engine::AudioListener>()) listener->setEnabled(false);
  }
}

}  // namespace

engine::GameObject* GamePlayScript_Handler::playerVehicle() const {
  return VehicleMenu::VM ? VehicleMenu::VM->spawnedVehicle() : nullptr;
}

void GamePlayScript_Handler::setVehicleActive(bool active) {
  if (engine::GameObject* car = playerVehicle()) car->setActive(active);
}

void GamePlayScript_Handler::logEndEvent(const std::string& prefix) const {
  const int mode = GameConstant::selectedMode;
  if (mode != 0 && mode != 1) return;
  CustomAnalytics::logDesignEvent(prefix + std::to_string(selectedLevel_Prefs) + GameConstant::modeSuffix(mode));
}

void GamePlayScript_Handler::level_complete_dailoug() {
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  level_complete_or_fail_event = true;
  spdlog::info("level complete (level {}, mode {})", selectedLevel_Prefs, GameConstant::selectedMode);
  timeTicker->setActive(false);
  setVehicleActive(false);
  // The coins are owed from this moment, whatever comes before the results
  // (the ending scene, the rating prompt): they are stored with the level's
  // status in one change, so no kill can keep the one and lose the other.
  // The run's records go in the same change.
  std::vector<std::pair<std::string, int>> earned = settleRunRecords();
  earned.emplace_back(GameConstant::levelStatusKey(GameConstant::selectedMode, selectedLevel_Prefs), 1);
  payLevelReward(earned);
  engine().device().vibrate();
  if (SoundManager_Script* sound = soundManager()) {
    sound->gp_Sound_Stop();
    sound->levelFail_Or_CompleteSound(sound->levelComplete);
  }
  hide_all_game_play_buttons();
  controls->setActive(false);  // nothing to drive behind the end screens
  closeOffers();

  engine::Store& store = engine().store();
  if (store.getInt("Selected_level", 1) == kRatingLevel && store.getInt("rateDialoug_show") != 1) {
    // The results wait for the prompt: its answer runs CompleteHandler.
    store.setInt("rateDialoug_show", 1);
    rate_us_dialoug->setActive(true);
  } else {
    rate_us_dialoug->setActive(false);
    if (GameConstant::selectedMode == 1) {
      startSequence(EndCutscene());
    } else {
      CompleteHandler();
    }
  }
  logEndEvent("User_Completed_");
}

engine::Sequence GamePlayScript_Handler::EndCutscene() {
  if (!Endscene) {
    // A level with no ending scene goes straight to the results.
    CompleteHandler();
    co_return;
  }
  Endscene->setActive(true);
  co_await engine::WaitForSeconds{kEndingSceneSeconds};
  CompleteHandler();
  // The ending scene may be gone by now; the results are up either way.
  if (Endscene) Endscene->setActive(false);
}

void GamePlayScript_Handler::CompleteHandler() {
  if (resultsShown_) {
    // A second call (the prompt answered twice, say) would pay the level twice.
    spdlog::warn("Results already shown for this level run; not counting the coins again");
    return;
  }
  resultsShown_ = true;
  LevelCompleteCanvas->setActive(true);
  muteSoundManagerListener();
  currentArchitecture->gameObject().setActive(false);
  setVehicleActive(false);
  // Reached without a completion (a scene event, say), the results still pay once.
  if (!rewardPaid_) payLevelReward({});
  coins = rewardFrom_;
  showRunOnResults();
  countCoinsUp(rewardTo_, kCountUpSeconds);
  startSequence(starsCalculate());
}

void GamePlayScript_Handler::payLevelReward(const std::vector<std::pair<std::string, int>>& alongside) {
  if (rewardPaid_) return;
  rewardPaid_ = true;
  if (MyStoreHandler* wallet = MyStoreHandler::myStoreInstance.get()) {
    rewardFrom_ = wallet->getTotalCoins();
    rewardTo_ = wallet->addCoinsWith(levelReward, alongside);
    spdlog::info("Level reward stored: balance {} -> {}", rewardFrom_, rewardTo_);
    return;
  }
  spdlog::error("No coin wallet: the level's {} coins are not stored", levelReward);
  if (!alongside.empty()) engine().store().setInts(alongside);
  rewardFrom_ = coins;
  rewardTo_ = MyStoreHandler::saturatingSum(coins, levelReward);
}

void GamePlayScript_Handler::countCoinsUp(int to, float seconds) {
  // A count-up started while another runs (the double-coins reward during
  // the first count) begins where the first one ends.
  settleCountUp();
  countUpTarget_ = to;
  Coins->text = std::to_string(coins);  // until the first update, the count's start
  engine::Ref<GamePlayScript_Handler> self(this);
  tween::Tween t = tween::TweenSystem::of(*this).valueInt([self] { return self->coins; },
                                                          [self](int v) { self->coins = v; }, countUpTarget_, seconds);
  t.setOnUpdate([self] {
     if (self) self->Calculete(self->coins);
   })
      .setOnComplete([self] {
        if (!self) return;
        spdlog::info("Coin count-up ended at {}", self->countUpTarget_);
        if (self->coinsAnim) self->coinsAnim->setActive(false);
      })
      .setTarget(*this);
  countUp_ = t.id();
  // The coin bursts behind the counter while it runs.
  PlayCoinAnim();
}

void GamePlayScript_Handler::settleCountUp() {
  if (!countUp_) return;
  auto& tweens = tween::TweenSystem::of(*this);
  if (tweens.isRunning(countUp_)) {
    tweens.kill(countUp_);
    coins = countUpTarget_;
    Calculete(coins);
  }
  countUp_ = 0;
}

void GamePlayScript_Handler::Calculete(int c) {
  if (leaving_) return;
  ++delay;
  if (delay % kCoinSoundEvery == 0) {
    if (SoundManager_Script* sound = soundManager()) sound->CoinAddupSound();
  }
  // Only shown: the whole reward was stored when it was earned, so a game
  // killed halfway through the count has every coin of it.
  Coins->text = std::to_string(c);
}

engine::Sequence GamePlayScript_Handler::starsCalculate() {
  starsController->setActive(true);
  starFxController* stars = starFxController::myStarFxController.get();
  int earned = 1;
  if (GameConstant::respawnCount == 1) {
    earned = 3;
    noOfAtemts->text = "1st Attempt!!";
    WinText->setActive(true);
  } else if (GameConstant::respawnCount == 2) {
    earned = 2;
    noOfAtemts->text = "2nd Attempts!!";
  } else {
    noOfAtemts->text = "Too Many Attempts!!";
  }
  if (stars) {
    stars->ea = earned;
  } else {
    spdlog::error("The results screen has no star display; {} stars not shown", earned);
  }
  co_await engine::WaitForSecondsRealtime{kStarsSeconds};
  startSequence(delayedTimeScaler_CompleteFail());
}

engine::Sequence GamePlayScript_Handler::delayedTimeScaler_CompleteFail() {
  co_await engine::WaitForSecondsRealtime{kInterstitialDelay};
  AdsUtility::showAd(kLevelEndPlacement);
  engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
}

void GamePlayScript_Handler::level_fail_dailoug() {
  AdsUtility::hideBanner();
  if (level_complete_or_fail_event) return;
  IsGameStarted = false;
  timeTicker->setActive(false);
  setVehicleActive(false);
  level_complete_or_fail_event = true;
  spdlog::info("level failed (level {}, mode {})", selectedLevel_Prefs, GameConstant::selectedMode);
  if (SoundManager_Script* sound = soundManager()) {
    sound->gp_Sound_Stop();
    sound->levelFail_Or_CompleteSound(sound->levelFail);
  }
  hide_all_game_play_buttons();
  controls->setActive(false);
  closeOffers();
  engine().device().vibrate();
  level_fail->setActive(true);
  currentArchitecture->gameObject().setActive(false);
  logEndEvent("User_Failed_");
  muteSoundManagerListener();
  startSequence(delayedTimeScaler_CompleteFail());
}

void GamePlayScript_Handler::leaveTo(int buildIndex) {
  // After this nothing that arrives before the scene is gone (a count-up
  // update, a reward) acts.
  settleCountUp();
  leaving_ = true;
  engine().loadScene(buildIndex);
}

void GamePlayScript_Handler::next_button_pressed() {
  engine().time().setTimeScale(1);
  AdsUtility::hideBigBanner();
  engine().service<ads::AdMediationService>().hideNativeAd(0);
  if (SoundManager_Script* sound = soundManager()) {
    sound->buttonClickSound();
    sound->Stop_levelFail_Or_CompleteSound();
  }
  GameConstant::screenNo = 1;
  leaveTo(GameConstant::kMenuScene);
}

void GamePlayScript_Handler::restart_game_play() {
  if (SoundManager_Script* sound = soundManager()) sound->buttonClickSound();
  AdsUtility::hideBigBanner();
  engine().service<ads::AdMediationService>().hideNativeAd(0);
  engine().time().setTimeScale(1);
  CustomAnalytics::logDesignEvent("Restrat_Clicked");
  leaveTo(gameObject().scene().buildIndex());
}

void GamePlayScript_Handler::home() {
  if (SoundManager_Script* sound = soundManager()) sound->buttonClickSound();
  engine().time().setTimeScale(1);
  GameConstant::screenNo = 0;
  AdsUtility::hideBigBanner();
  engine().service<ads::AdMediationService>().hideNativeAd(0);
  CustomAnalytics::logDesignEvent("Return_Home");
  leaveTo(GameConstant::kMenuScene);
}

void GamePlayScript_Handler::rateUSButton() {
  if (SoundManager_Script* sound = soundManager()) sound->buttonClickSound();
}

void GamePlayScript_Handler::not_now_rate() {
  if (SoundManager_Script* sound = soundManager()) sound->buttonClickSound();
  rate_us_dialoug->setActive(false);
}

void GamePlayScript_Handler::PlayCoinAnim() { coinsAnim->setActive(true); }

void GamePlayScript_Handler::outcomeReached(LevelOutcome outcome, double seconds, bool realTime) {
  if (level_complete_or_fail_event) return;
  spdlog::info("Level run decided: {} in {} s", outcome == LevelOutcome::Completed ? "completed" : "failed", seconds);
  outcomeDecided_ = true;
  closeOffers();  // an offer still open behind the finish has nothing left to offer
  startSequence(endRequestAfter(outcome, seconds, realTime));
}

engine::Sequence GamePlayScript_Handler::endRequestAfter(LevelOutcome outcome, double seconds, bool realTime) {
  if (realTime) {
    co_await engine::WaitForSecondsRealtime{seconds};
  } else {
    co_await engine::WaitForSeconds{seconds};
  }
  while (paused_) co_await engine::WaitForNextFrame{};
  // Whichever request is set first ends the run; the end operations run once.
  level_complete_test = outcome == LevelOutcome::Completed;
  level_fail_test = outcome == LevelOutcome::Failed;
}
