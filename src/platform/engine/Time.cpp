#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

void Time::setFixedDeltaTime(double seconds) {
  // A step of zero would never advance the physics loop; keep a tiny floor.
  fixedDelta_ = std::max(seconds, 1e-6);
}

void Time::restore(const State& s) {
  gameTime_ = s.gameTime;
  realTime_ = s.realTime;
  setTimeScale(s.timeScale);
  setFixedDeltaTime(s.fixedDelta);
  accumulator_ = s.accumulator;
  frameCount_ = s.frameCount;
  stepCount_ = s.stepCount;
  gameDelta_ = realDelta_ = 0;
}

void Time::setTimeScale(double scale) {
  timeScale_ = std::max(0.0, scale);
  ++timeScaleSets_;
}

}  // namespace engine
