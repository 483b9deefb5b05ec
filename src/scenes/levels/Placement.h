#pragma once
// Where a level file puts a thing.

#include <glm/vec3.hpp>

namespace scenes {

struct Placement {
  glm::vec3 position{0.0f};  ///< metres, world
  glm::vec3 rotation{0.0f};  ///< degrees
};

}  // namespace scenes
