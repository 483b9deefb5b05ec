#include "game/track/FinishLineHandler.h"

#include <string>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/GravitycameraHandler.h"
#include "game/vehicle/Motor.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace {

/// Time scale of the stunt slow motion.
constexpr double kSlowMotion = 0.6;
/// Time scale that freezes the game behind an overlay.
constexpr double kFrozen = 0.00001;
/// Boost added by one nitrous bottle.
constexpr float kNosBoost = 0.7f;
/// Clock seconds a time pickup adds.
constexpr float kTimePickSeconds = 10;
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
  if (tag == "Levelcomplete") {
    c.startSequence(LevelCompleteHandler());
  } else if (tag == "LevelFail") {
    c.startSequence(LevelFailHandler());
  } else if (tag == "NosPickUp") {
    c.latestNos = volume;
    startSequence(nosAnimHandler());
    volume.setActive(false);
    VehicleMenu::VM->AddBoost(kNosBoost);
    GameConstant::nosCount += 1;
    c.boostText->text = std::to_string(GameConstant::nosCount);
  } else if (tag == "Stunt") {
    startSequence(StuntEffect());
  } else if (tag == "TimePick") {
    volume.setActive(false);
  } else if (tag == "Gravity") {
    spdlog::info("{}", gameObject().name());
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
    engine().time().setTimeScale(kFrozen);
    volume.setActive(false);
  }
}

void FinishLineHandler::onTriggerExit(engine::Collider& other) {
  engine::GameObject& volume = other.gameObject();
  if (volume.tag() != "Gravity") return;
  engine::Ref<engine::ConstantForce>(gameObject().getComponent<engine::ConstantForce>())->setEnabled(false);
  engine::Ref<GravitycameraHandler> zone(volume.getComponent<GravitycameraHandler>());
  zone->Endparticles->setActive(true);
  // The engine stays off: the float ends the run.
  controller().startSequence(GravityHandler());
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

// Runs on the controller: it uses nothing of the vehicle after its first step.
engine::Sequence FinishLineHandler::LevelCompleteHandler() {
  GamePlayScript_Handler& c = controller();
  c.IsGameStarted = false;
  c.controls->setActive(false);
  airCameraOnVehicle();
  const bool rain = c.currentArchitecture->isRain;
  if (rain) airRain().setActive(true);
  engine::Ref<vehicle::FollowCamera>(c.mainCamera->getComponent<vehicle::FollowCamera>())->height = 1.5f;
  co_await engine::WaitForSecondsRealtime{4};
  GamePlayScript_Handler& after = controller();
  if (rain) airRain().setActive(false);
  after.level_complete_test = true;
  after.level_fail_test = false;
}

engine::Sequence FinishLineHandler::LevelFailHandler() {
  co_await engine::WaitForSeconds{1};
  GamePlayScript_Handler& c = controller();
  c.level_fail_test = true;
  c.level_complete_test = false;
}

engine::Sequence FinishLineHandler::GravityHandler() {
  co_await engine::WaitForSecondsRealtime{6};
  GamePlayScript_Handler& c = controller();
  c.level_complete_test = true;
  c.level_fail_test = false;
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
  turn = true;
  mobileInput().throttle = 0;
  co_await engine::WaitForSecondsRealtime{1};
  turn = false;
}
