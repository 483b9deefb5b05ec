/*
 * Finds the pair of keys around the elapsed time, blends their place and subject, passes the
 * result through the arm and turns the camera from where it really ended up towards the subject.
 */
#include "platform/car_camera/FlyThrough.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace carcam {

void FlyThrough::onEnable() {
  elapsed_ = 0.0f;
  cut_ = true;
}

void FlyThrough::lateUpdate() {
  if (keys.empty()) return;
  const float dt = std::max(engine().time().deltaTime(), 0.0f);
  // The first frame after enabling adds no time, so the first shot starts at exactly 0.
  if (!cut_) elapsed_ += dt;

  std::size_t next = 0;
  while (next < keys.size() && keys[next].time <= elapsed_) ++next;
  glm::vec3 place = keys.back().position, subject = keys.back().lookAt;
  if (next == 0) {
    place = keys.front().position;
    subject = keys.front().lookAt;
  } else if (next < keys.size()) {
    const Key& a = keys[next - 1];
    const Key& b = keys[next];
    const float span = b.time - a.time;
    // Keys at 1 s and 3 s with 1.5 s elapsed give 0.25, which the next line eases to about 0.156.
    float s = span > 1e-4f ? std::clamp((elapsed_ - a.time) / span, 0.0f, 1.0f) : 1.0f;
    s = s * s * (3.0f - 2.0f * s);
    place = glm::mix(a.position, b.position, s);
    subject = glm::mix(a.lookAt, b.lookAt, s);
  }

  const glm::vec3 at = arm.place(engine::PhysicsWorld::of(gameObject().scene()), subject, place, nullptr, dt, cut_);
  cut_ = false;
  engine::Transform& self = transform();
  self.setPosition(at);
  const glm::vec3 way = subject - at;
  const float length = glm::length(way);
  if (!(length > 1e-4f)) return;
  const glm::vec3 forward = way / length;
  // Looking almost straight up or down, forward nearly parallels world up, so z serves instead.
  const glm::vec3 up = std::abs(forward.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  self.setRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace carcam
