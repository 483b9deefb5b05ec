#pragma once
// A curve of keyed values over time, evaluated with cubic Hermite segments.
// Vehicle tuning uses it for response curves (throttle input to drive force,
// forward speed to boost power): a value type, cheap to copy and evaluate.
//
// Outside the key range the curve holds its first or last value (clamped);
// a curve with no keys evaluates to 0. Keys are kept sorted by time.

#include <cstddef>
#include <vector>

namespace engine {

class AnimationCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    /// Slope (value per unit of time) arriving at this key.
    float inTangent = 0.0f;
    /// Slope (value per unit of time) leaving this key.
    float outTangent = 0.0f;
  };

  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time. Keys sharing a time make a step.
  explicit AnimationCurve(std::vector<Key> keys);

  /// Two keys with flat tangents: starts and ends at rest (smoothstep-shaped).
  static AnimationCurve easeInOut(float t0, float v0, float t1, float v1);
  /// Two keys joined by a straight line.
  static AnimationCurve linear(float t0, float v0, float t1, float v1);
  /// One key: the same value everywhere.
  static AnimationCurve constant(float value);

  /// The value at `t`, clamped to the first/last key outside their range.
  [[nodiscard]] float evaluate(float t) const;

  /// Adds a key, keeping the keys sorted; returns its index.
  std::size_t addKey(Key key);
  [[nodiscard]] const std::vector<Key>& keys() const { return keys_; }
  [[nodiscard]] bool empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
