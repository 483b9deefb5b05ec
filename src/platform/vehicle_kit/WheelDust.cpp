#include "platform/vehicle_kit/WheelDust.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

void WheelDust::start() {
  if (engine().framesDrawn()) return;
  if (engine::ParticleSystem* p = dust.get()) p->setEnabled(false);
  if (engine::ParticleSystem* p = sparks.get()) p->setEnabled(false);
  setEnabled(false);
}

void WheelDust::update() {
  Wheel* w = wheel.get();
  engine::ParticleSystem* p = dust.get();
  if (!w || !p) return;
  const float dt = engine().time().deltaTime();
  const VehicleRoot* car = w->vehicle();
  const float speed = car ? car->speed() : 0.0f;
  engine::ParticleSystem* spark = sparks.get();
  if (!w->grounded()) {
    airborne_ += dt;
    p->emissionRate = 0;
    if (spark) spark->emissionRate = 0;
    return;
  }
  if (spark) {
    // A short burst from the moment the spring is used up: a scrape lasts
    // as long as the car keeps grinding on it.
    if (w->compression() >= scrapeCompression && speed >= scrapeSpeed) scrape_ = 0.12f;
    scrape_ = std::max(0.0f, scrape_ - dt);
    spark->emissionRate = scrape_ > 0 ? sparkRate : 0;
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
