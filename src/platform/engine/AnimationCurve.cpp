/*
 * Builds curves from keys and samples them by cubic Hermite interpolation. The constructor and
 * addKey order keys by the same time comparison, and evaluate's binary search depends on that
 * order, so new code that changes keys_ must keep it.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool earlier(const AnimationCurve::Key& a, const AnimationCurve::Key& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  // Stable, so keys sharing a time keep their given order, which decides the values before and
  // after a step.
  std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

AnimationCurve AnimationCurve::easeInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
  const float span = t1 - t0;
  const float slope = span != 0.0f ? (v1 - v0) / span : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

std::size_t AnimationCurve::addKey(Key key) {
  // Goes after keys of equal time: adding time 1 to keys at 0, 1, 2 returns index 2.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, earlier);
  const auto inserted = keys_.insert(at, key);  // may reallocate: take begin() after it
  return static_cast<std::size_t>(inserted - keys_.begin());
}

float AnimationCurve::evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // NaN compares false everywhere; treat it as the start rather than reading past the keys.
  if (std::isnan(t) || t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key strictly after t; the segment is [next-1, next].
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const Key& k) { return time < k.time; });
  // The early returns leave t strictly inside the key range, so next is neither begin nor end.
  const Key& a = *(next - 1);
  const Key& b = *next;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;

  const float s = (t - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time but s runs 0 to 1, hence the span factor. With flat tangents
  // from 0 to 1, s = 0.25 gives 0.15625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
