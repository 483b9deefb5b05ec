// Pause, resume, the car held behind an offer, and the vehicle reset button.
//
// A pause freezes in two stages: the vehicle stops at once (its object is
// deactivated), the time scale drops half a second of game time later, after
// the pause interstitial has been asked for. A resume inside that half second
// cancels the drop: each pause carries a token, and the drop only happens
// while the token is still the current one and the game is still paused.

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "game/vehicle/VehicleDebug.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/FollowCamera.h"

namespace {
constexpr double kPauseDropDelay = 0.5;
constexpr int kPausePlacement = 3;
}  // namespace

void GamePlayScript_Handler::pause_game_play() {
  if (paused_) return;
  if (level_complete_or_fail_event) {
    // The end screen owns the game now; a pause would unfreeze it on resume.
    spdlog::info("Pause ignored: the level run has ended");
    return;
  }
  paused_ = true;
  AdsUtility::hideBanner();
  if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
    sound->buttonClickSound();
    sound->gp_Sound_Stop();
  }
  timeTicker->setActive(false);
  hide_all_game_play_buttons();
  // The pedals and arrows would show around the dialog with nothing to drive.
  controlsBeforePause_ = controls->activeSelf();
  controls->setActive(false);
  CustomAnalytics::logDesignEvent("pause_game_play_Clicked");
  startSequence(delayedTimeScaler_Pause());
  pause_dailoug->setActive(true);
  setVehicleActive(false);
}

engine::Sequence GamePlayScript_Handler::delayedTimeScaler_Pause() {
  const std::uint64_t token = ++pauseToken_;
  spdlog::debug("Interstitial Call Sent Now Show Ad = Pause Interstitial");
  AdsUtility::showAd(kPausePlacement);
  co_await engine::WaitForSeconds{kPauseDropDelay};
  if (token != pauseToken_ || !paused_) co_return;  // resumed in the meantime
  engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
}

void GamePlayScript_Handler::resume_game_play() {
  if (!paused_) return;
  paused_ = false;
  ++pauseToken_;
  AdsUtility::hideBigBanner();
  if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
    sound->buttonClickSound();
    sound->gp_Sound_Resume();
  }
  show_all_game_play_buttons();
  if (controlsBeforePause_) controls->setActive(true);
  engine().time().setTimeScale(1);
  setVehicleActive(true);
  pause_dailoug->setActive(false);
  AdsUtility::showBanner();
}

void GamePlayScript_Handler::holdCar() {
  if (!carHeld_) {
    // The controls come back with the offer's answer, not with a resume; a
    // pause that came first has hidden them and remembers them itself.
    controlsBeforeHold_ = paused_ ? controlsBeforePause_ : controls->activeSelf();
    controlsBeforePause_ = false;
  }
  carHeld_ = true;
  // Hidden controls let go of every pedal; the hold brakes the car whatever
  // else writes its inputs (the bot, a held key).
  controls->setActive(false);
  if (vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr) car->held = true;
}

void GamePlayScript_Handler::releaseCar() {
  if (!carHeld_) return;
  carHeld_ = false;
  if (vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr) car->held = false;
  if (!controlsBeforeHold_ || level_complete_or_fail_event) return;
  if (paused_) {
    controlsBeforePause_ = true;  // the resume shows them
  } else {
    controls->setActive(true);
  }
}

void GamePlayScript_Handler::closeOffers() {
  WatchVideoDialogue_Nos->setActive(false);
  WatchVideoDialogue_Time->setActive(false);
  WatchVideoDialogue_Revive->setActive(false);
}

void GamePlayScript_Handler::ResetButtonClicked() {
  auto* follow = mainCamera->getComponent<vehicle::FollowCamera>();
  engine::Ref<vehicle::FollowCamera> camera(follow);
  engine::Transform& car = *camera->target;
  engine::Ref<VehicleDebug> reset(car.gameObject().getComponent<VehicleDebug>());
  reset->Reset();
}
