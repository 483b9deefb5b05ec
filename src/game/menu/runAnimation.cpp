/*
 * Steps a loading bar from a repeating timer and, past a threshold, hands over to a sequence that
 * loads the next scene, waits and releases it.
 */
#include "game/menu/runAnimation.h"

#include <spdlog/spdlog.h>

#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"

void runAnimation::start() {
  speed = 15;
  invokeRepeating([this] { fillIt(); }, 1.0, 1.0, "fillIt");
}

void runAnimation::fillIt() {
  // The frame's length, not the one-second interval: the bar creeps.
  fillImage->setFillAmount(fillImage->fillAmount() + speed * engine().time().deltaTime());
  spdlog::debug("Loading bar at {:.2f}", fillImage->fillAmount());
  if (fillImage->fillAmount() > kStartLoadingAbove && goGoGo) {
    // The timer keeps firing during the hold; without this flag each later step would start
    // another load.
    goGoGo = false;
    switchLevel();
  }
}

void runAnimation::switchLevel() {
  spdlog::debug("switchLevel");
  startSequence(myFunc());
}

engine::Sequence runAnimation::myFunc() {
  async = engine().loadSceneAsync(GameConstant::kGameplayScene);
  async->allowSceneActivation = false;
  co_await engine::WaitForSeconds{kHoldSeconds};
  fillImage->setFillAmount(1);
  async->allowSceneActivation = true;
}
