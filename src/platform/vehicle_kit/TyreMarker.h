#pragma once
// Lays a wheel's tyre marks (engine::TyreMarks) where its tyre slides on
// the ground (hand-brake turns, wheelspin, a hard brake) or comes down hard
// after a jump: a strip the tyre's width under the wheel, darker the harder
// it slides, laid in short quads as the car moves and broken off where the
// wheel leaves the ground or grips again. A look alone: with no frames drawn
// (headless) it switches itself off at the start.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle_kit/Wheel.h"

#include <glm/vec3.hpp>

namespace vehicle {

class TyreMarker : public engine::Component {
public:
  engine::Ref<Wheel> wheel;
  float width = 0.3f;           ///< metres, the tyre's tread
  float quadLength = 0.35f;     ///< metres of road a quad covers
  float minAirSeconds = 0.5f;   ///< in the air at least this long for a landing to mark the road
  float landingSeconds = 0.25f; ///< how long a landing's mark runs on

  void start() override;
  void update() override;

private:
  bool laying_ = false;
  glm::vec3 lastLeft_{0.0f}, lastRight_{0.0f}, lastAt_{0.0f};
  float airborne_ = 0.0f;
  float landing_ = 0.0f;
};

}  // namespace vehicle
