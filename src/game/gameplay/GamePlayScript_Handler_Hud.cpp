// The heads-up display the controller owns: the stunt message, the tutorial
// overlay, the three groups of gameplay buttons, the dialogs' OK controls and
// the camera switch.

#include <random>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/FollowCamera.h"

namespace {

/// A stunt message stays up this long, in real seconds (stunts play in slow motion).
constexpr double kStuntMessageSeconds = 6.0;
/// After a dialog's OK the buttons come back this many seconds of game time later.
constexpr float kButtonsBackAfterOk = 2.0f;

}  // namespace

void GamePlayScript_Handler::StuntCal() { startSequence(StuntMsg()); }

engine::Sequence GamePlayScript_Handler::StuntMsg() {
  static std::mt19937 random{std::random_device{}()};
  if (stuntMsg.empty()) {
    spdlog::warn("No stunt messages to show");
    co_return;
  }
  const auto k = std::uniform_int_distribution<std::size_t>(0, stuntMsg.size() - 1)(random);
  auto* image = stuntUI->getComponent<engine::Image>();
  image->sprite = stuntMsg[k];
  image->setNativeSize();
  stuntUI->setActive(true);
  // Each message hides the display 6 s after its own start, so a newer one
  // may be cut short by an older one.
  co_await engine::WaitForSecondsRealtime{kStuntMessageSeconds};
  stuntUI->setActive(false);
}

void GamePlayScript_Handler::TutorialOFF() {
  tutorialimage->setActive(false);
  engine().time().setTimeScale(1);
}

void GamePlayScript_Handler::hide_all_game_play_buttons() {
  gp_1->setActive(false);
  gp_2->setActive(false);
  gp_3->setActive(false);
}

void GamePlayScript_Handler::show_all_game_play_buttons() {
  gp_1->setActive(true);
  gp_2->setActive(true);
  gp_3->setActive(true);
}

engine::Sequence GamePlayScript_Handler::disable_game_play_buttons_on_start(float disable_time) {
  co_await engine::WaitForSeconds{disable_time};
  show_all_game_play_buttons();
}

void GamePlayScript_Handler::Ok_dailoug_pressed() {
  ButtonClickSound();
  startSequence(disable_game_play_buttons_on_start(kButtonsBackAfterOk));
}

void GamePlayScript_Handler::Ok_dailoug_pressedSec() { ButtonClickSound(); }

void GamePlayScript_Handler::changeCamera() {
  auto* carCamera = mainCamera->getComponent<carcam::CarCamera>();
  // The main view follows the car with the follow camera until the player
  // asks for another view; from then on the car camera drives it, so the two
  // never move the camera at once.
  auto* follow = mainCamera->getComponent<vehicle::FollowCamera>();
  if (!carCamera->enabled() && follow && follow->target) {
    carCamera->target = follow->target;
    follow->setEnabled(false);
    carCamera->setEnabled(true);
  }
  carCamera->nextMode();
  spdlog::info("Camera mode {}", carCamera->modeIndex());
}
