/*
 * Evaluates an easing curve as a pure function of clamped progress.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {

float ease(Ease curve, float t) {
  // std::clamp would let NaN through, so it is taken as 0 first.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  switch (curve) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    // The halves mirror each other: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(std::numbers::pi_v<float> * t));
    case Ease::OutBack: {
      constexpr float s = 1.70158f;
      const float u = t - 1.0f;
      // u runs from -1 to 0; t = 0.5 already gives about 1.088, past the end value.
      return 1.0f + u * u * ((s + 1.0f) * u + s);
    }
  }
  return t;
}

}  // namespace tween
