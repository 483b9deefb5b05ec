#pragma once
// What PhysicsWorld::raycast found.

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  glm::vec3 point{0.0f};   ///< world position of the hit, metres
  glm::vec3 normal{0.0f};  ///< surface normal at the hit, unit length
  float distance = 0.0f;   ///< metres from the ray's origin
  Collider* collider = nullptr;    ///< the solid collider that was hit
  Rigidbody* rigidbody = nullptr;  ///< its rigid body, or nullptr for a static collider
};

}  // namespace engine
