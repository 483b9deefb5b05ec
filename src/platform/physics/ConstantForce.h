#pragma once
// Pushes the Rigidbody on its object with the same force every physics step
// while enabled (a low-gravity zone floats a car by enabling one). It starts
// disabled unless startEnabled is set before it wakes; enable it with
// setEnabled(true).

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace engine {

class ConstantForce : public Component {
public:
  glm::vec3 force{0.0f};          ///< newtons, world axes
  glm::vec3 relativeForce{0.0f};  ///< newtons, the object's own axes
  glm::vec3 torque{0.0f};         ///< newton-metres, world axes
  glm::vec3 relativeTorque{0.0f}; ///< newton-metres, the object's own axes
  /// Enabled from the start (read once, when it wakes).
  bool startEnabled = false;

  void awake() override;
  void fixedUpdate() override;
};

}  // namespace engine
