/*
 * Applies its non-zero forces and torques to the Rigidbody on its own object each fixed step.
 */
#include "platform/physics/ConstantForce.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

void ConstantForce::awake() {
  if (!startEnabled) setEnabled(false);
}

void ConstantForce::fixedUpdate() {
  // Looked up every step, so no pointer to a removed body is kept.
  Rigidbody* rb = gameObject().getComponent<Rigidbody>();
  if (!rb) return;
  constexpr glm::vec3 zero{0.0f};
  if (force != zero) rb->addForce(force);
  if (relativeForce != zero) rb->addRelativeForce(relativeForce);
  if (torque != zero) rb->addTorque(torque);
  if (relativeTorque != zero) rb->addRelativeTorque(relativeTorque);
}

}  // namespace engine
