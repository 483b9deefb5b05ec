#include "platform/path/PathMover.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace path {

namespace {

// Closer than this to a waypoint counts as being on it.
constexpr float kArrive = 1e-4f;

}  // namespace

void PathMover::startMoving() {
  path_.clear();
  if (!waypointTransforms.empty()) {
    for (std::size_t i = 0; i < waypointTransforms.size(); ++i) {
      if (engine::Transform* t = waypointTransforms[i].get()) {
        path_.push_back(t->position());
      } else {
        spdlog::warn("PathMover on '{}': waypoint transform {} is missing; left out", gameObject().name(), i);
      }
    }
  } else {
    path_ = waypoints;
  }
  next_ = 0;
  paused_ = false;
  finished_ = false;
  moving_ = !path_.empty();
  if (!moving_) spdlog::warn("PathMover on '{}': no waypoints; not moving", gameObject().name());
  if (!(speed >= 0.0f)) {
    spdlog::warn("PathMover on '{}': speed {} is not a speed; using 0", gameObject().name(), speed);
    speed = 0.0f;
  }
}

void PathMover::pause() {
  if (moving_) paused_ = true;
}

void PathMover::resume() { paused_ = false; }

void PathMover::update() {
  if (!moving_ || paused_) return;
  engine::Transform& t = transform();
  glm::vec3 at = t.position();
  float budget = speed * engine().time().deltaTime();
  glm::vec3 heading{0.0f};

  // Spend this frame's distance over as many legs as it covers. A loop whose
  // points all coincide would never use up the budget; one lap per frame at most.
  std::size_t legs = 0;
  while (budget > 0.0f && legs <= path_.size()) {
    const glm::vec3 toNext = path_[next_] - at;
    const float gap = glm::length(toNext);
    if (gap > kArrive) heading = toNext / gap;
    if (gap > budget) {
      at += heading * budget;
      budget = 0.0f;
      break;
    }
    at = path_[next_];
    budget -= gap;
    ++legs;
    if (next_ + 1 < path_.size()) {
      ++next_;
    } else if (loop) {
      next_ = 0;
    } else {
      moving_ = false;
      finished_ = true;
      break;
    }
  }

  t.setPosition(at);
  if (orientToPath && heading != glm::vec3(0.0f)) face(heading);
  if (finished_ && onComplete) {
    // Run from a copy held here: the callback may set the next onComplete
    // (and a new path) while it runs.
    const std::function<void()> done = onComplete;
    engine::guarded(className(), "onComplete", done);
  }
}

void PathMover::face(glm::vec3 direction) {
  if (keepUpright) {
    direction.y = 0.0f;
    const float len = glm::length(direction);
    if (len < kArrive) return;  // straight up or down: keep the current heading
    direction /= len;
    transform().setRotation(glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0)));
    return;
  }
  // Avoid a degenerate up vector when the leg is vertical.
  const glm::vec3 up = std::abs(direction.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  transform().setRotation(glm::quatLookAtLH(direction, up));
}

}  // namespace path
