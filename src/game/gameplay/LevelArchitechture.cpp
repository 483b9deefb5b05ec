#include "game/gameplay/LevelArchitechture.h"

#include <spdlog/spdlog.h>

#include "game/cutscene/StartingCutScene.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/GameObject.h"

namespace {

void setShotActive(engine::GameObject& cutscene, std::size_t shot, bool active) {
  cutscene.transform().child(shot).gameObject().setActive(active);
}

}  // namespace

engine::Sequence LevelArchitechture::cutSceneInitilized(GamePlayScript_Handler& controller) {
  // The controller runs this sequence, so it can outlive this description
  // (and the scene can go): after a wait, reach both only through handles.
  engine::Ref<GamePlayScript_Handler> owner(controller);
  const engine::Ref<LevelArchitechture> self(this);
  self->cutscene->setActive(true);
  if (self->startingCutScene) {
    // Its own camera and timing replace the level's shots. Skipped through
    // the controller (the scene's skip button), the car is already there.
    while (!owner->isCutSceneSkipped && self->startingCutScene && !self->startingCutScene->finished() &&
           self->cutscene->activeInHierarchy()) {
      co_await engine::WaitForNextFrame{};
    }
    // Cut short by the scene's own skip, the opening never gave back the
    // pause control it hid (the skip itself hides the rest).
    if (self->startingCutScene && !self->startingCutScene->finished() && self->startingCutScene->PauseBtn) {
      self->startingCutScene->PauseBtn->setActive(true);
    }
  } else if (self->isFirstLevel) {
    // Four shots: 3 s, 5 s, 3 s and 5 s of game time.
    co_await engine::WaitForSeconds{3};
    setShotActive(*self->cutscene, 1, true);
    setShotActive(*self->cutscene, 0, false);
    co_await engine::WaitForSeconds{5};
    setShotActive(*self->cutscene, 2, true);
    setShotActive(*self->cutscene, 1, false);
    co_await engine::WaitForSeconds{3};
    setShotActive(*self->cutscene, 3, true);
    setShotActive(*self->cutscene, 2, false);
    co_await engine::WaitForSeconds{5};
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
