/*
 * Resets the engine's fixed step from fixedStep and the time scale on every physics step, and
 * keeps the rate factor that the static lookup returns.
 */
#include "platform/vehicle_kit/TimeKeeper.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vehicle {

namespace {
constexpr float kDefaultStep = 0.02f;
/// The step length per-step rates were tuned for, seconds.
constexpr float kReferenceStep = 0.01f;
}  // namespace

TimeKeeper* TimeKeeper::find(const engine::Engine& engine) { return engine.findObjectOfType<TimeKeeper>(); }

float TimeKeeper::inverseFixedTimeFactor(const engine::Engine& engine) {
  const TimeKeeper* k = find(engine);
  return k ? k->factor_ : 0.0f;
}

void TimeKeeper::fixedUpdate() {
  if (!(fixedStep > 0.0f) || !std::isfinite(fixedStep)) {
    spdlog::warn("TimeKeeper on {}: physics step {} s is not usable; using {} s", gameObject().name(), fixedStep,
                 kDefaultStep);
    // Stored back, so the warning is not repeated each step.
    fixedStep = kDefaultStep;
  }
  engine::Time& time = engine().time();
  time.setFixedDeltaTime(static_cast<double>(fixedStep) * time.timeScale());
  // Leaves out the time scale: 0.02 s gives 2, even at half speed.
  factor_ = fixedStep / kReferenceStep;
}

}  // namespace vehicle
