/*
 * Runs the opening as a chain of timed sequences, each starting the next as its last act. The
 * chain breaks off once the phone rings, and OnCallPicked picks it up again. Three flags carry the
 * state between the sequences and the outside calls: ringing_, answered_ and finished_. The chain
 * ends normally in controlsBack, while a skip or an unanswered call ends it through endAsSkipped.
 */
#include "game/cutscene/StartingCutScene.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/path/PathMover.h"
#include "platform/tween/TweenSystem.h"

namespace {

constexpr float kCellPhoneSpeed = 1.4f;
/// Every line is typed in 1 / 0.3 s of game time, whatever its length.
constexpr float kTypingTimeScale = 0.3f;

// A missing clip counts as 0 s, so the waits after the voices shrink to their extra second instead
// of failing.
float lengthOf(const std::shared_ptr<const engine::AudioClip>& clip) { return clip ? clip->length : 0.0f; }

}  // namespace

void StartingCutScene::step(const char* name) const { spdlog::info("StartingCutScene {}", name); }

void StartingCutScene::cameraMove(std::size_t viewpoint, float seconds) {
  auto& tweens = tween::TweenSystem::of(*this);
  engine::Transform& camera = CameraCutScene->transform();
  // at() throws when the scene supplies fewer viewpoints than the chain asks for.
  const engine::Transform& to = *CameraPositions.at(viewpoint);
  tweens.move(camera, to.position(), seconds);
  // A quaternion slerp takes the shortest way round to the viewpoint's angles.
  tweens.rotate(camera, to.rotation(), seconds);
}

void StartingCutScene::start() {
  step("A: camera to viewpoint 0, controls hidden");
  cameraMove(0, 3.0f);
  SkipBtn->setActive(false);
  PauseBtn->setActive(false);
  GameControls->setActive(false);
  startSequence(driverSetsOff());
}

engine::Sequence StartingCutScene::driverSetsOff() {
  co_await engine::WaitForSeconds{6};
  step("B: the driver sets off");
  DriverAnimator->play("Walk");
  cameraMove(1, 2.5f);
  Driver->getComponent<path::PathMover>()->startMoving();
  startSequence(phoneRings());
}

engine::Sequence StartingCutScene::phoneRings() {
  co_await engine::WaitForSeconds{4};
  step("C: the phone rings");
  cameraMove(2, 2.5f);
  // Only paused, so that step D4 can resume the same walk.
  Driver->getComponent<path::PathMover>()->pause();
  DriverAnimator->play("Idle");
  CutsceneCanvas->setActive(true);
  CellPhoneUI->setActive(true);
  CellPhoneModel->setActive(true);
  // No sequence is started here: without an answer, a skip or hangUp, the opening stays at this
  // point.
  ringing_ = true;
}

void StartingCutScene::OnCallPicked() {
  // The button is hidden by the first step, but a script or a second finger
  // in the same frame could still reach it.
  if (answered_) return;
  // Set before the sequence starts, so a second call finds it and hangUp leaves the opening alone
  // from here on.
  answered_ = true;
  startSequence(callAnswered());
}

engine::Sequence StartingCutScene::callAnswered() {
  step("D1: call answered");
  ringing_ = false;
  CellPhoneUI->setActive(false);
  CellPhoneModel->getComponent<engine::AudioSource>()->stop();
  DriverAnimator->setSpeed("CellPhone", kCellPhoneSpeed);
  DriverAnimator->play("CellPhone");
  co_await engine::WaitForSeconds{2.5};

  step("D2: the passenger asks for a ride");
  auto* voice = gameObject().getComponent<engine::AudioSource>();
  voice->playOneShot(FemaleVoice);
  TypeText(*FemaleText, kFemaleLine);
  // A clip of 3.5 s holds the next step back for 4.5 s. The typing runs on its own clock and isn't
  // waited for, so after a short clip it can still be going when the driver answers.
  co_await engine::WaitForSeconds{lengthOf(FemaleVoice) + 1.0};

  step("D3: the driver agrees");
  voice->playOneShot(DriverVoice);
  TypeText(*DriverText, kDriverLine);
  co_await engine::WaitForSeconds{lengthOf(DriverVoice) + 1.0};

  step("D4: the driver walks on");
  Driver->getComponent<path::PathMover>()->resume();
  CellPhoneModel->setActive(false);
  DriverAnimator->play("Walk");
  co_await engine::WaitForSeconds{3};

  step("D5: camera to viewpoint 3");
  cameraMove(3, 2.5f);
  startSequence(carReached());
}

engine::Sequence StartingCutScene::carReached() {
  // Apart from the two voices, the waits from the answer to the returned controls add up to 17.5
  // s: 2.5 + 1 + 1 + 3 + 8 + 2.
  co_await engine::WaitForSeconds{8};
  step("E: the driver gets into the car");
  BlurScreen->setActive(true);
  DriverAnimator->play("EnteringCar");
  startSequence(controlsBack());
}

engine::Sequence StartingCutScene::controlsBack() {
  co_await engine::WaitForSeconds{2};
  step("F: controls back");
  CutsceneCanvas->setActive(false);
  GameControls->setActive(true);
  SkipBtn->setActive(true);
  PauseBtn->setActive(true);
  finished_ = true;
}

void StartingCutScene::SkipCutScene() { startSequence(skip()); }

// The chain keeps running during this second and stops only when endAsSkipped deactivates the
// object.
engine::Sequence StartingCutScene::skip() {
  step("G: skip pressed");
  co_await engine::WaitForSeconds{1};
  step("G: skipped, controls back");
  endAsSkipped();
}

void StartingCutScene::hangUp() {
  // The test is on answered_ and not on ringing_, so a call that hasn't started to ring yet is
  // given up as well.
  if (answered_ || finished_ || !gameObject().activeInHierarchy()) return;
  step("H: no answer in time, the phone stops ringing");
  ringing_ = false;
  if (CellPhoneModel) {
    if (auto* ring = CellPhoneModel->getComponent<engine::AudioSource>()) ring->stop();
  }
  endAsSkipped();
}

// Shared by skip and hangUp. Deactivating the object has to come last, since it also ends the skip
// sequence this may be running in.
void StartingCutScene::endAsSkipped() {
  BlurScreen->setActive(true);
  GameControls->setActive(true);
  SkipBtn->setActive(true);
  PauseBtn->setActive(true);
  CutsceneCanvas->setActive(false);
  finished_ = true;
  ringing_ = false;
  // Ends this and every other step of the chain; the phone, the voices and
  // everything under this object go with it.
  gameObject().setActive(false);
}

void StartingCutScene::TypeText(engine::Text& textComponent, const std::string& endVal) {
  // The tween goes on after this function returns, so its callbacks share ownership of the counter
  // instead of referring to a local.
  auto counter = std::make_shared<int>(0);
  const engine::Ref<engine::Text> widget(textComponent);
  // The counter runs from 0 to the text's length in 1 s, which the time scale of 0.3 stretches to
  // about 3.33 s. The driver's line of 45 characters thus appears at about 13.5 characters a
  // second, and a longer line types faster.
  tween::TweenSystem::of(*this)
      .valueInt([counter] { return *counter; }, [counter](int v) { *counter = v; }, static_cast<int>(endVal.size()), 1.0f)
      .setTimeScale(kTypingTimeScale)
      .setTarget(textComponent)
      .setOnUpdate([counter, widget, endVal] {
        // The text may be gone by the time of an update, hence the check. A negative count would
        // turn into a huge unsigned one and show the whole line at once, so it is held at 0.
        if (widget) widget->text = endVal.substr(0, static_cast<std::size_t>(std::max(0, *counter)));
      });
}
