#pragma once
// Moves its object along a path of waypoints at a steady speed, in game time
// (in update, so it holds still while the game is paused or the component is
// disabled).
//
// The path: `waypoints` (world points), or, when `waypointTransforms` is not
// empty, the world positions of those transforms, read when startMoving() is
// called (a destroyed transform is logged and left out). The first leg runs
// from wherever the object stands to waypoint 0, so an object placed at the
// start of its path just walks it.
//
// startMoving() sets off from waypoint 0 (again, if it had already moved);
// pause() stops on the spot and resume() carries on from there toward the same
// waypoint. At the last waypoint it either stops (finished() turns true and
// onComplete runs, guarded) or, with `loop`, heads back to waypoint 0 and goes
// round again for ever.
//
// With `orientToPath` the object faces the way it is going (its +Z along the
// leg); with `keepUpright` too, only its heading turns, so a walker climbing a
// slope stays upright.
//
// Component::start() is the engine's lifecycle callback, hence startMoving().

#include <cstddef>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Transform;
}

namespace path {

class PathMover : public engine::Component {
public:
  // Scene settings.
  std::vector<glm::vec3> waypoints;
  std::vector<engine::Ref<engine::Transform>> waypointTransforms;
  /// Metres per second along the path; a negative value is taken as 0 (logged).
  float speed = 1.5f;
  bool loop = false;
  bool orientToPath = true;
  bool keepUpright = true;
  /// Runs once when the last waypoint is reached (never with `loop`).
  std::function<void()> onComplete;

  void startMoving();
  void pause();
  void resume();

  bool moving() const { return moving_; }
  bool paused() const { return paused_; }
  bool finished() const { return finished_; }
  /// The waypoint being walked toward.
  std::size_t nextWaypoint() const { return next_; }

  void update() override;

private:
  void face(glm::vec3 direction);

  std::vector<glm::vec3> path_;
  std::size_t next_ = 0;
  bool moving_ = false;
  bool paused_ = false;
  bool finished_ = false;
};

}  // namespace path
