#include "game/gameplay/LevelArchitechture.h"

#include <iterator>

#include <spdlog/spdlog.h>

#include "game/cutscene/StartingCutScene.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

void setShotActive(engine::GameObject& cutscene, std::size_t shot, bool active) {
  cutscene.transform().child(shot).gameObject().setActive(active);
}

}  // namespace

double LevelArchitechture::cutsceneSeconds() const {
  if (!isFirstLevel) return delay;
  double total = 0;
  for (const double seconds : kFirstLevelShotSeconds) total += seconds;
  return total;
}

engine::Sequence LevelArchitechture::cutSceneInitilized(GamePlayScript_Handler& controller) {
  // The controller runs this sequence, so it can outlive this description
  // (and the scene can go): after a wait, reach both only through handles.
  engine::Ref<GamePlayScript_Handler> owner(controller);
  const engine::Ref<LevelArchitechture> self(this);
  self->cutscene->setActive(true);
  if (self->startingCutScene) {
    // Its own camera and timing replace the level's shots. Skipped through
    // the controller (the scene's skip button), the car is already there.
    // Nobody answering the phone must not hold the car back for ever: at the
    // level's own cutscene time an unanswered call is given up.
    const double endsAt = owner->engine().time().time() + self->cutsceneSeconds();
    while (!owner->isCutSceneSkipped && self->startingCutScene && !self->startingCutScene->finished() &&
           self->cutscene->activeInHierarchy()) {
      if (owner->engine().time().time() >= endsAt && !self->startingCutScene->answered()) {
        self->startingCutScene->hangUp();
        break;
      }
      co_await engine::WaitForNextFrame{};
    }
    // Cut short by the scene's own skip, the opening never gave back the
    // pause control it hid (the skip itself hides the rest).
    if (self->startingCutScene && !self->startingCutScene->finished() && self->startingCutScene->PauseBtn) {
      self->startingCutScene->PauseBtn->setActive(true);
    }
  } else if (self->isFirstLevel) {
    // Four shots, one after another.
    for (std::size_t shot = 0; shot < std::size(kFirstLevelShotSeconds); ++shot) {
      co_await engine::WaitForSeconds{kFirstLevelShotSeconds[shot]};
      if (shot + 1 < std::size(kFirstLevelShotSeconds)) {
        setShotActive(*self->cutscene, shot + 1, true);
        setShotActive(*self->cutscene, shot, false);
      }
    }
  } else {
    spdlog::debug("delay changed: {}", self->delay);
    co_await engine::WaitForSeconds{self->delay};
    self->cutscene->setActive(false);
    if (self->CutsceneCanvas) self->CutsceneCanvas->setActive(false);
  }
  if (!owner->isCutSceneSkipped) GamePlayScript_Handler::gph->VehicleIntialize();
  self->cutscene->setActive(false);
  if (self->CutsceneCanvas) self->CutsceneCanvas->setActive(false);
}
