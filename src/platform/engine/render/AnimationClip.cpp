/*
 * Samples a clip's position, rotation and scale tracks at a given time, with one shared key search
 * and a blend for each kind of value.
 */
#include "platform/engine/render/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// Finds the first key later than time and blends from the key before it. With keys at 0, 1 and 3,
// time 2 lies between the last two and blends at 0.5. The keys must be sorted and not empty, which
// is why the callers return a default first.
template <class Key, class Blend>
auto sample(const std::vector<Key>& keys, float time, Blend blend) {
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  if (after == keys.begin()) return blend(*after, *after, 0.0f);
  if (after == keys.end()) return blend(keys.back(), keys.back(), 0.0f);
  const Key& a = *(after - 1);
  const Key& b = *after;
  const float span = b.time - a.time;
  return blend(a, b, span > 0.0f ? (time - a.time) / span : 1.0f);
}

}  // namespace

glm::vec3 AnimationClip::samplePosition(float time) const {
  if (positionKeys.empty()) return glm::vec3(0.0f);
  return sample(positionKeys, time, [](const PositionKey& a, const PositionKey& b, float t) {
    return a.localPosition + (b.localPosition - a.localPosition) * t;
  });
}

glm::quat AnimationClip::sampleRotation(float time) const {
  if (rotationKeys.empty()) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  return sample(rotationKeys, time, [](const RotationKey& a, const RotationKey& b, float t) {
    return glm::slerp(a.localRotation, b.localRotation, t);
  });
}

glm::vec3 AnimationClip::sampleScale(float time) const {
  if (scaleKeys.empty()) return glm::vec3(1.0f);
  return sample(scaleKeys, time, [](const ScaleKey& a, const ScaleKey& b, float t) {
    return a.localScale + (b.localScale - a.localScale) * t;
  });
}

}  // namespace engine
