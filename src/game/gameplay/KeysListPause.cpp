#include "game/gameplay/KeysListPause.h"

#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/KeysList.h"

namespace {

/// The clock reads the scale back as a float, so "frozen" is a range.
bool frozen(float scale) { return scale <= GameConstant::kFrozenTimeScale * 2.0; }

}  // namespace

void KeysListPause::update() {
  engine::Time& time = engine().time();
  if (holding_ && time.timeScaleSets() != setsWhenFrozen_) holding_ = false;  // someone else has the scale now
  const bool shown = engine().service<engine::KeysList>().shown();
  if (shown && !holding_ && !frozen(time.timeScale())) {
    // Frozen already (a dialog, the tutorial): nothing to hold. Running
    // again while the list is still up (resume pressed behind it): hold again.
    heldScale_ = time.timeScale();
    time.setTimeScale(GameConstant::kFrozenTimeScale);
    setsWhenFrozen_ = time.timeScaleSets();
    holding_ = true;
  } else if (!shown && holding_) {
    release();
  }
}

void KeysListPause::onDisable() {
  if (holding_ && engine().time().timeScaleSets() == setsWhenFrozen_) release();
  holding_ = false;
}

void KeysListPause::release() {
  holding_ = false;
  engine().time().setTimeScale(heldScale_);
}
