#include "platform/engine/Prefab.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace engine {

GameObject& instantiate(const Prefab& prefab, Scene& scene, glm::vec3 position, glm::quat rotation) {
  if (!prefab) throw std::invalid_argument("instantiate: the template '" + prefab.name + "' is empty");
  GameObject* root = nullptr;
  {
    AwakeHold hold(scene.engine());
    root = &prefab.build(scene);
    // Placed before the hold ends, so awake and the physics see the final place.
    root->transform().setPositionAndRotation(position, rotation);
  }
  return *root;
}

}  // namespace engine
