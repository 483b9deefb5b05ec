#include "game/gameplay/LevelArchitechture.h"

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "platform/engine/GameObject.h"

namespace {

void setShotActive(engine::GameObject& cutscene, std::size_t shot, bool active) {
  cutscene.transform().child(shot).gameObject().setActive(active);
}

}  // namespace

engine::Sequence LevelArchitechture::cutSceneInitilized(GamePlayScript_Handler& controller) {
  // The controller runs this sequence; hold it by handle in case the scene goes.
  engine::Ref<GamePlayScript_Handler> owner(controller);
  cutscene->setActive(true);
  if (isFirstLevel) {
    // Four shots: 3 s, 5 s, 3 s and 5 s of game time.
    co_await engine::WaitForSeconds{3};
    setShotActive(*cutscene, 1, true);
    setShotActive(*cutscene, 0, false);
    co_await engine::WaitForSeconds{5};
    setShotActive(*cutscene, 2, true);
    setShotActive(*cutscene, 1, false);
    co_await engine::WaitForSeconds{3};
    setShotActive(*cutscene, 3, true);
    setShotActive(*cutscene, 2, false);
    co_await engine::WaitForSeconds{5};
  } else {
    spdlog::info("delay changed: {}", delay);
    co_await engine::WaitForSeconds{delay};
    cutscene->setActive(false);
    if (CutsceneCanvas) CutsceneCanvas->setActive(false);
  }
  if (!owner->isCutSceneSkipped) GamePlayScript_Handler::gph->VehicleIntialize();
  cutscene->setActive(false);
  if (CutsceneCanvas) CutsceneCanvas->setActive(false);
}
