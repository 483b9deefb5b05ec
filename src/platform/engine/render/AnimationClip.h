#pragma once
// A legacy animation clip: a named length of time, how it wraps, and optional
// keyframes of the object's local position, local rotation and local scale (a
// UI widget pulses by its scale). A clip with no keys of a kind leaves that
// value alone.

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct AnimationClip {
  enum class Wrap {
    Once,      ///< plays to the end, holds the last pose and stops
    Loop,      ///< starts again from the beginning
    PingPong,  ///< plays forwards, then backwards, and so on
  };
  struct PositionKey {
    float time;  ///< seconds from the clip's start
    glm::vec3 localPosition;
  };
  struct RotationKey {
    float time;
    glm::quat localRotation;
  };
  struct ScaleKey {
    float time;
    glm::vec3 localScale;
  };

  std::string name;
  float length = 1.0f;  ///< seconds
  Wrap wrap = Wrap::Once;
  std::vector<PositionKey> positionKeys;  ///< in time order
  std::vector<RotationKey> rotationKeys;  ///< in time order
  std::vector<ScaleKey> scaleKeys;        ///< in time order

  /// Values at a time in 0..length: linear between keys, held before the
  /// first and after the last. Only meaningful when the track has keys.
  glm::vec3 samplePosition(float time) const;
  glm::quat sampleRotation(float time) const;
  glm::vec3 sampleScale(float time) const;
};

}  // namespace engine
