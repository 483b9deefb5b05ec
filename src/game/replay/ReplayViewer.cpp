/*
 * Shows the finished run again by moving this object's transform along the recorded poses.
 * update() offers the replay button while finishedRun() has a recording to give; Open() then keeps
 * that recording in run_, and run_ being set is what marks the replay as showing. From there
 * update() advances t_, and place() and showLabels() carry it to the transform and the texts.
 * Back() lets run_ go and undoes what Open() switched, with the time scale kept in frozenScale_ in
 * between.
 */
#include "game/replay/ReplayViewer.h"

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/replay/BestTimes.h"
#include "game/replay/GhostCar.h"
#include "game/replay/RunRecorder.h"
#include "game/state/SoundManager_Script.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace replay {
namespace {

void click() {
  if (SoundManager_Script::_instance) SoundManager_Script::_instance->buttonClickSound();
}

engine::GameObject* levelObject() {
  GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
  return c && c->currentArchitecture ? &c->currentArchitecture->gameObject() : nullptr;
}

}  // namespace

void ReplayViewer::awake() {
  current = *this;
  // Compared in finishedRun() with the frame count the recorder stored just before the scene was
  // built.
  sceneFrame_ = engine().time().frameCount();
}

std::shared_ptr<const RunRecording> ReplayViewer::finishedRun() const {
  // The recorder keeps its last run across scenes, so an earlier level's run can still be here.
  // Refusing a run without poses also lets the other methods call poses.back() on run_ unchecked.
  std::shared_ptr<const RunRecording> last = engine().service<RunRecorder>().last();
  // The recorder's last run is this scene's when it started as this scene was built.
  if (!last || last->start.clock.frameCount != sceneFrame_ || last->poses.empty()) return nullptr;
  return last;
}

void ReplayViewer::Open() {
  click();
  std::shared_ptr<const RunRecording> run = finishedRun();
  // A second Open() must stop here: it would save the replay's own scale of 1 as the one to
  // restore.
  if (!run || run_) return;
  run_ = std::move(run);
  t_ = 0;
  paused_ = false;
  speed_ = 2;
  chase_ = true;
  frozenScale_ = engine().time().timeScale();
  engine().time().setTimeScale(1);
  if (results) results->setActive(false);
  if (engine::GameObject* level = levelObject()) level->setActive(true);
  // Puts the transform at the run's start before the camera that follows it comes on.
  place();
  if (camera) {
    camera->setActive(true);
    if (auto* rig = camera->getComponent<carcam::CarCamera>()) {
      rig->target = transform();
      rig->setMode(carcam::CarCamera::kChase);
    }
  }
  if (panel) panel->setActive(true);
  showLabels();
  spdlog::info("Replay of the run ({}) on", formatRunTime(run_->runSeconds));
}

void ReplayViewer::Back() {
  click();
  if (!run_) return;
  run_.reset();
  if (panel) panel->setActive(false);
  if (camera) camera->setActive(false);
  if (engine::GameObject* level = levelObject()) level->setActive(false);
  if (results) results->setActive(true);
  // This may be a scale update() caught after Open(): opened at 1 and frozen to 0 a moment later,
  // the game goes back to 0.
  engine().time().setTimeScale(frozenScale_);
  spdlog::info("Replay off; back to the results");
}

// update() pauses at the end with t_ set to exactly the last pose's time. For a run ending at
// 41.8, the next toggle unpauses, finds t_ at 41.8 and rewinds to 0.
void ReplayViewer::TogglePause() {
  click();
  paused_ = !paused_;
  // Played to its end, play starts it again.
  if (!paused_ && run_ && t_ >= run_->poses.back().time) t_ = 0;
  showLabels();
}

void ReplayViewer::NextSpeed() {
  click();
  // Wraps round: from normal speed (index 2) it goes to double, then a quarter, then half.
  speed_ = (speed_ + 1) % static_cast<int>(std::size(kSpeeds));
  showLabels();
}

void ReplayViewer::SwitchView() {
  click();
  chase_ = !chase_;
  if (camera) {
    if (auto* rig = camera->getComponent<carcam::CarCamera>()) rig->setMode(chase_ ? carcam::CarCamera::kChase : carcam::CarCamera::kCinematic);
  }
  showLabels();
}

void ReplayViewer::update() {
  if (replayButton) {
    const bool ready = finishedRun() != nullptr;
    if (replayButton->activeSelf() != ready) replayButton->setActive(ready);
  }
  if (!run_) return;
  // The results freeze the game a moment after they show; the replay's
  // cameras need it running, and get it back until the replay is left.
  if (engine().time().timeScale() != 1.0f) {
    frozenScale_ = engine().time().timeScale();
    engine().time().setTimeScale(1);
  }
  const double end = run_->poses.back().time;
  if (!paused_) {
    // Unscaled time, so the playback rate comes from speed() alone: a 0.02 s frame at a quarter
    // speed moves the run on by 0.005 s.
    t_ += static_cast<double>(engine().time().unscaledDeltaTime()) * speed();
    if (t_ >= end) {
      t_ = end;
      paused_ = true;
    }
  }
  place();
  showLabels();
}

void ReplayViewer::place() {
  if (!run_) return;
  // Without a pose for this time the transform stays where it was.
  if (const std::optional<GhostCar::Pose> pose = GhostCar::poseAt(*run_, t_)) {
    transform().setPositionAndRotation(pose->position, pose->rotation);
  }
}

void ReplayViewer::showLabels() {
  if (!run_) return;
  if (clockText) clockText->text = formatRunTime(static_cast<float>(t_)) + " / " + formatRunTime(run_->poses.back().time);
  // Comparing floats exactly works because speed() returns these very constants. A speed added to
  // kSpeeds needs its own case here, or it is labelled "Speed 2x".
  if (speedText) speedText->text = speed() == 0.25f ? "Speed 1/4" : speed() == 0.5f ? "Speed 1/2" : speed() == 1.0f ? "Speed 1x" : "Speed 2x";
  if (pauseText) pauseText->text = paused_ ? "Play" : "Pause";
  if (viewText) viewText->text = chase_ ? "View: chase" : "View: trackside";
}

}  // namespace replay
