#include "platform/engine/Time.h"

#include <algorithm>

namespace engine {

void Time::setFixedDeltaTime(double seconds) {
  // A step of zero would never advance the physics loop; keep a tiny floor.
  fixedDelta_ = std::max(seconds, 1e-6);
}

void Time::setTimeScale(double scale) {
  timeScale_ = std::max(0.0, scale);
  ++timeScaleSets_;
}

}  // namespace engine
