#include "platform/vehicle_kit/WheelDust.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void WheelDust::start() {
  if (engine().framesDrawn()) return;
  if (engine::ParticleSystem* p = dust.get()) p->setEnabled(false);
  setEnabled(false);
}

void WheelDust::update() {
  Wheel* w = wheel.get();
  engine::ParticleSystem* p = dust.get();
  if (!w || !p) return;
  const float dt = engine().time().deltaTime();
  const VehicleRoot* car = w->vehicle();
  const float speed = car ? car->speed() : 0.0f;
  if (!w->grounded()) {
    airborne_ += dt;
    p->emissionRate = 0;
    return;
  }
  if (airborne_ >= minAirSeconds) puff_ = landingSeconds;
  airborne_ = 0;
  puff_ = std::max(0.0f, puff_ - dt);
  // A slide raises dust in proportion to how much the tyre slides and how
  // fast the car goes; a gentle slip at walking pace raises none.
  const float slide = std::clamp((w->slip() - 0.2f) / 0.6f, 0.0f, 1.0f) * std::clamp(speed / 12.0f, 0.0f, 1.0f);
  p->emissionRate = puff_ > 0 ? landingRate : slideRate * slide;
}

}  // namespace vehicle
