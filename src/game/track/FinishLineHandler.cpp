#include "game/track/FinishLineHandler.h"

#include <string>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/state/SoundManager_Script.h"
#include "game/track/GravitycameraHandler.h"
#include "game/vehicle/Motor.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/render/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace {

/// Time scale of the stunt slow motion.
constexpr double kSlowMotion = 0.6;
/// Boost added by one nitrous bottle.
constexpr float kNosBoost = 0.7f;
/// Clock seconds a time pickup adds.
constexpr float kTimePickSeconds = 10;
/// Real seconds from the level-complete volume to the results (the finish shot).
constexpr double kCompleteAfterRealSeconds = 4;
/// Game seconds from a level-fail volume to the failure.
constexpr double kFailAfterGameSeconds = 1;
/// Real seconds from leaving a low-gravity zone to the results.
constexpr double kGravityCompleteRealSeconds = 6;
/// Volume of the crowd's cheer at the finish line.
constexpr float kCrowdVolume = 0.07f;
/// The cinematic mode of the car-camera kit.
constexpr int kCinematicMode = 4;

GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }

/// The scene's on-screen input: the throttle, steering and hand brake the vehicle reads.
vehicle::OnScreenInput& mobileInput() {
  auto* input = VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>();
  return *engine::Ref<vehicle::OnScreenInput>(input);
}

}  // namespace

void FinishLineHandler::update() {
  if (!turn) return;
  vehicle::OnScreenInput& input = mobileInput();
  input.steering = -1;
  input.ebrake = 1;
}

void FinishLineHandler::onDisable() {
  // A pause ends the skid and the pulse sequences: let go of what they hold.
  if (turn) {
    turn = false;
    if (VehicleMenu::VM) {
      if (auto* input = VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>()) input->release();
    }
  }
  if (GamePlayScript_Handler::gph && controller().boostButton) {
    if (auto* pulse = controller().boostButton->getComponent<engine::Animation>()) pulse->setEnabled(false);
  }
}

void FinishLineHandler::onTriggerEnter(engine::Collider& other) {
  engine::GameObject& volume = other.gameObject();
  const std::string& tag = volume.tag();
  GamePlayScript_Handler& c = controller();
  spdlog::debug("{} entered {} ({})", gameObject().name(), volume.name(), tag);
  if (tag == "Levelcomplete" || tag == "LevelFail") {
    // The first end volume decides the run: a fail volume the car rolls into
    // during the finish shot must not overtake the completion, nor a second
    // finish volume restart the shot.
    if (runDecided_ || c.level_complete_or_fail_event) {
      spdlog::debug("{} ignored: the run is decided", volume.name());
      return;
    }
    runDecided_ = true;
    decidedBy_ = tag;
    if (tag == "Levelcomplete") {
      c.startSequence(LevelCompleteHandler());
    } else {
      startSequence(LevelFailHandler());
    }
  } else if (tag == "NosPickUp") {
    c.latestNos = volume;
    startSequence(nosAnimHandler());
    volume.setActive(false);
    VehicleMenu::VM->AddBoost(kNosBoost);
    GameConstant::nosCount += 1;
    c.boostText->text = std::to_string(GameConstant::nosCount);
    spdlog::info("Nitrous pickup at {:.1f} s: counter {}", engine().time().time(), GameConstant::nosCount);
  } else if (tag == "Stunt") {
    startSequence(StuntEffect());
    c.startSequence(c.StuntMsg());
  } else if (tag == "TimePick") {
    c.AddTime(kTimePickSeconds);
    volume.setActive(false);
  } else if (tag == "Gravity") {
    spdlog::debug("{}", gameObject().name());
    engine::Ref<GravitycameraHandler> zone(volume.getComponent<GravitycameraHandler>());
    zone->gravitycamera->setActive(true);
    gs->ignition = false;
    engine::Ref<engine::ConstantForce>(gameObject().getComponent<engine::ConstantForce>())->setEnabled(true);
  } else if (tag == "FinishTrigger") {
    startSequence(delay());
  } else if (tag == "door") {
    engine::Ref<engine::Animation>(volume.transform().parent()->gameObject().getComponent<engine::Animation>())->setEnabled(true);
  } else if (tag == "ColorChange") {
    if (!once) {
      once = true;
      c.Set_RandomTexture();
    }
  } else if (tag == "tutorial") {
    c.tutorialimage->setActive(true);
    engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
    volume.setActive(false);
  }
}

void FinishLineHandler::onTriggerExit(engine::Collider& other) {
  engine::GameObject& volume = other.gameObject();
  if (volume.tag() != "Gravity") return;
  engine::Ref<engine::ConstantForce>(gameObject().getComponent<engine::ConstantForce>())->setEnabled(false);
  engine::Ref<GravitycameraHandler> zone(volume.getComponent<GravitycameraHandler>());
  zone->Endparticles->setActive(true);
  // The engine stays off: the float ends the run, unless it was decided already.
  if (runDecided_ || controller().level_complete_or_fail_event) return;
  runDecided_ = true;
  decidedBy_ = volume.tag();
  startSequence(GravityHandler());
}

engine::GameObject& FinishLineHandler::airRain() {
  engine::Transform& air = controller().mainCamera_Air->transform();
  return air.child(0).child(0).child(0).gameObject();
}

void FinishLineHandler::airCameraOnVehicle() {
  GamePlayScript_Handler& c = controller();
  c.mainCamera_Air->setActive(true);
  engine::Ref<carcam::CarCamera>(c.mainCamera_Air->getComponent<carcam::CarCamera>())->target =
      VehicleMenu::VM->vp->gameObject().transform();
  if (carcam::CarCamera* first = carcam::findFirstCarCamera(engine())) first->setMode(kCinematicMode);
}

// The end sequences hand the end request to the controller the moment the
// run is decided, with the wait the rule gives it: the controller keeps the
// decision through a pause (which ends the vehicle's sequences) and sets
// level_complete_test / level_fail_test itself when the wait is over.

// Runs on the controller, so the rain it switches on is switched off again
// even when a pause deactivates the vehicle; it uses nothing of the vehicle
// after its first step.
engine::Sequence FinishLineHandler::LevelCompleteHandler() {
  GamePlayScript_Handler& c = controller();
  c.IsGameStarted = false;
  c.controls->setActive(false);
  airCameraOnVehicle();
  const bool rain = c.currentArchitecture->isRain;
  if (rain) airRain().setActive(true);
  engine::Ref<vehicle::FollowCamera>(c.mainCamera->getComponent<vehicle::FollowCamera>())->height = 1.5f;
  c.outcomeReached(GamePlayScript_Handler::LevelOutcome::Completed, kCompleteAfterRealSeconds, true);
  co_await engine::WaitForSecondsRealtime{kCompleteAfterRealSeconds};
  if (rain) airRain().setActive(false);
}

engine::Sequence FinishLineHandler::LevelFailHandler() {
  controller().outcomeReached(GamePlayScript_Handler::LevelOutcome::Failed, kFailAfterGameSeconds, false);
  co_return;
}

engine::Sequence FinishLineHandler::GravityHandler() {
  controller().outcomeReached(GamePlayScript_Handler::LevelOutcome::Completed, kGravityCompleteRealSeconds, true);
  co_return;
}

engine::Sequence FinishLineHandler::nosAnimHandler() {
  engine::Ref<engine::Animation> pulse(controller().boostButton->getComponent<engine::Animation>());
  pulse->setEnabled(true);
  co_await engine::WaitForSeconds{2};
  pulse->setEnabled(false);
}

engine::Sequence FinishLineHandler::StuntEffect() {
  airCameraOnVehicle();
  engine::Time& time = engine().time();
  time.setTimeScale(kSlowMotion);
  co_await engine::WaitForSecondsRealtime{1.2};
  controller().mainCamera_Air->setActive(false);
  // Back to full speed by the real frame time; the last raise is not trimmed.
  while (time.timeScale() < 1) {
    time.setTimeScale(time.timeScale() + time.unscaledDeltaTime() * 0.5);
    co_await engine::WaitForNextFrame{};
  }
}

engine::Sequence FinishLineHandler::delay() {
  if (SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
    sound->Crowd_Sound(sound->crowd, kCrowdVolume);
    if (auto* listener = sound->gameObject().getComponent<engine::AudioListener>()) listener->setEnabled(true);
    sound->channel(SoundManager_Script::kMusicChannel).loop = true;
  }
  turn = true;
  mobileInput().throttle = 0;
  co_await engine::WaitForSecondsRealtime{1};
  turn = false;
}
