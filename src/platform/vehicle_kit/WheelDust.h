#pragma once
// Dust from under a wheel: a stream while the tyre slides on the ground
// (hand-brake turns, wheelspin, a hard brake), and a puff where it comes
// down after a jump. It only sets its emitter's rate: how the dust looks
// is the emitter's. A look alone: with no frames drawn (headless) it and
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
  float slideRate = 70;        ///< particles a second with the tyre fully sliding at speed
  float landingRate = 320;     ///< particles a second during a landing's puff
  float landingSeconds = 0.2f; ///< how long the puff lasts
  float minAirSeconds = 0.35f; ///< in the air at least this long for a landing to raise one

  void start() override;
  void update() override;

private:
  float airborne_ = 0;
  float puff_ = 0;
};

}  // namespace vehicle
