/*
 * Reveals the earned stars one by one: start() hides them all and resets the counters, then
 * update() runs down a game-time delay and switches on one star each time it expires.
 */
#include "game/gameplay/starFxController.h"

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"

void starFxController::awake() { myStarFxController = this; }

void starFxController::start() {
  for (auto& star : starFX) star->setActive(false);
  currentEa = 0;
  isEnd = false;
  currentDelay = delay;
}

void starFxController::update() {
  if (isEnd) return;
  currentDelay -= engine().time().deltaTime();
  if (currentDelay > 0) return;
  currentDelay = delay;
  // Checked before revealing, so a request for 0 stars shows none. isEnd follows one delay after
  // the last star.
  if (currentEa == ea) {
    isEnd = true;
    currentEa = 0;
  } else if (currentEa < 0 || currentEa >= static_cast<int>(starFX.size())) {
    // More stars asked for than the display holds: show what there is.
    spdlog::warn("Star display asked for {} stars but has {}", ea, starFX.size());
    isEnd = true;
    currentEa = 0;
  } else {
    starFX[static_cast<std::size_t>(currentEa)]->setActive(true);
    ++currentEa;
  }
}
