#pragma once
// The line a good driver takes through a level, start to finish: world
// points the autopilot steers through in order. On the level's root, so the
// line of the level being played is the one found among active objects.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

class DrivingLine : public engine::Component {
public:
  std::vector<glm::vec3> waypoints;  ///< metres, world
};
