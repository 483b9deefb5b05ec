#pragma once
// An object template: a named recipe that builds an object tree. Copying it
// into a scene at a place (instantiate) builds the tree under an awake hold,
// so its components wake with their settings filled in, then places the root.

#include <functional>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Scene;

struct Prefab {
  std::string name;
  /// Creates the tree's root (and everything under it) in the scene.
  std::function<GameObject&(Scene&)> build;

  explicit operator bool() const { return static_cast<bool>(build); }
};

/// A copy of `prefab` in `scene`, its root at `position` and `rotation` (world).
/// Throws std::invalid_argument for an empty prefab.
GameObject& instantiate(const Prefab& prefab, Scene& scene, glm::vec3 position, glm::quat rotation);

}  // namespace engine
