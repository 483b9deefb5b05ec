#pragma once
// Keeps the physics in step with the time scale: every physics step it sets
// the engine's physics step to fixedStep x time scale (so slow motion steps
// as often per real second as normal play, each step shorter), and works out
// the inverse fixed-time factor, fixedStep / 0.01 s, that per-step rates are
// multiplied by (a rate tuned for 0.01 s steps keeps its speed per second).
// One per gameplay scene.

#include "platform/engine/Component.h"

namespace engine {
class Engine;
}

namespace vehicle {

class TimeKeeper : public engine::Component {
public:
  /// Seconds of real time per physics step. Values that are not positive and
  /// finite fall back to 0.02 with a warning.
  float fixedStep = 0.02f;

  /// 0 until the first physics step.
  float invFixedTimeFactor() const { return factor_; }
  /// The first active time keeper, or nullptr. A scene search: code that
  /// runs every step holds on to the result.
  static TimeKeeper* find(const engine::Engine& engine);
  /// The factor of find()'s keeper, or 0 when there is none.
  static float inverseFixedTimeFactor(const engine::Engine& engine);

  void fixedUpdate() override;

private:
  float factor_ = 0.0f;
};

}  // namespace vehicle
