#pragma once
// Dust from under a wheel: a stream while the tyre slides on the ground
// (hand-brake turns, wheelspin, a hard brake), and a puff where it comes
// down after a jump; and, with a `sparks` emitter, sparks where the
// suspension bottoms out at speed (a hard landing, the foot of a ramp), as
// the car's underside scrapes the road. It only sets its emitters' rates:
// how the dust and the sparks look is the emitters'. A look alone: with no frames drawn (headless) it and
// its emitter switch themselves off at the start, so a run that draws
// nothing pays nothing a frame for it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {

class WheelDust : public engine::Component {
public:
  engine::Ref<Wheel> wheel;
  engine::Ref<engine::ParticleSystem> dust;
  engine::Ref<engine::ParticleSystem> sparks;  ///< may be null: no sparks
  float slideRate = 70;        ///< particles a second with the tyre fully sliding at speed
  float landingRate = 320;     ///< particles a second during a landing's puff
  float landingSeconds = 0.2f; ///< how long the puff lasts
  float minAirSeconds = 0.35f; ///< in the air at least this long for a landing to raise one
  float sparkRate = 400;       ///< sparks a second while the underside scrapes
  float scrapeSpeed = 8.0f;    ///< metres per second: slower, a bottomed-out spring throws no sparks
  float scrapeCompression = 0.97f;  ///< suspension travel used up, 0..1, that counts as bottomed out

  void start() override;
  void update() override;

private:
  float airborne_ = 0;
  float puff_ = 0;
  float scrape_ = 0;  ///< seconds the sparks still fly
};

}  // namespace vehicle
