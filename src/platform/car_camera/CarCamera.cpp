#include "platform/car_camera/CarCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

namespace carcam {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// Below this forward speed (m/s) the chase views go by the way the car faces.
constexpr float kWalkingPace = 1.5f;
/// 1/s: smoothing of the measured velocity over uneven physics steps.
constexpr float kVelocitySharpness = 8.0f;
/// A jump faster than this (m/s) between frames is a teleport (a respawn): cut.
constexpr float kTeleportSpeed = 150.0f;

// Fraction of the way to close in one frame for an exponential approach.
float approach(float sharpness, float dt) { return 1.0f - std::exp(-std::max(sharpness, 0.0f) * dt); }

float wrapAngle(float a) {
  constexpr float pi = std::numbers::pi_v<float>;
  a = std::fmod(a + pi, 2.0f * pi);
  if (a < 0.0f) a += 2.0f * pi;
  return a - pi;
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

// Rotation whose +Z looks along `direction`.
glm::quat looking(glm::vec3 direction, glm::vec3 up) {
  const float len = glm::length(direction);
  if (len < 1e-5f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  direction /= len;
  if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::quatLookAtLH(direction, up);
}

}  // namespace

void CarCamera::setMode(CarCameraMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  snapPending_ = true;
}

void CarCamera::setMode(int index) {
  const int clamped = std::clamp(index, 0, kCarCameraModeCount - 1);
  if (clamped != index) {
    spdlog::warn("CarCamera on '{}': there is no camera mode {}; using {}", gameObject().name(), index, clamped);
  }
  setMode(static_cast<CarCameraMode>(clamped));
}

void CarCamera::nextMode() { setMode((modeIndex() + 1) % kCarCameraModeCount); }

void CarCamera::lateUpdate() {
  const engine::Transform* car = target.get();
  if (!car) {
    lastTarget_ = nullptr;
    return;
  }
  const float dt = engine().time().deltaTime();
  const bool cut = !measure(*car, dt, snapPending_ || car != lastTarget_);
  snapPending_ = false;
  lastTarget_ = car;

  if (mode_ == CarCameraMode::Cinematic) cinematic(*car, dt, cut);
  else follow(*car, dt, cut);
}

bool CarCamera::measure(const engine::Transform& car, float dt, bool cut) {
  const glm::vec3 now = car.position();
  const glm::vec3 before = lastCarPosition_;
  lastCarPosition_ = now;
  if (!cut && dt > 0.0f) {
    const glm::vec3 raw = (now - before) / dt;
    if (glm::length(raw) <= kTeleportSpeed) {
      velocity_ += (raw - velocity_) * approach(kVelocitySharpness, dt);
      return true;
    }
  } else if (!cut) {
    return true;  // no time passed: nothing to measure
  }
  velocity_ = glm::vec3(0.0f);
  return false;
}

glm::vec3 CarCamera::travelDirection(const engine::Transform& car) const {
  const glm::vec3 facing = flat(car.forward());
  const glm::vec3 moving = flat(velocity_);
  const float speed = glm::length(moving);
  if (speed > kWalkingPace && glm::dot(moving, facing) > 0.0f) return moving / speed;
  const float len = glm::length(facing);
  return len > 1e-3f ? facing / len : glm::vec3(0.0f);  // nose straight up or down: no heading
}

void CarCamera::follow(const engine::Transform& car, float dt, bool cut) {
  engine::Transform& self = transform();
  const glm::vec3 carPos = car.position();

  if (mode_ == CarCameraMode::Hood) {
    self.setPositionAndRotation(car.transformPoint(hoodOffset), car.rotation());
    return;
  }

  const glm::vec3 dir = travelDirection(car);
  const float wantYaw = dir == glm::vec3(0.0f) ? yaw_ : std::atan2(dir.x, dir.z);
  yaw_ = cut ? wantYaw : wrapAngle(yaw_ + wrapAngle(wantYaw - yaw_) * approach(headingSharpness, dt));
  const glm::vec3 heading{std::sin(yaw_), 0.0f, std::cos(yaw_)};

  if (mode_ == CarCameraMode::TopDown) {
    self.setPosition(carPos + kUp * topDownHeight);
    const glm::quat down = looking(-kUp, heading);
    self.setRotation(cut ? down : glm::slerp(self.rotation(), down, approach(rotationSharpness, dt)));
    return;
  }

  const bool far = mode_ == CarCameraMode::FarChase;
  const float distance = far ? farChaseDistance : chaseDistance;
  const float wantHeight = carPos.y + (far ? farChaseHeight : chaseHeight);
  // World height eases on its own, so a bump or a jump does not jolt the view.
  height_ = cut ? wantHeight : height_ + (wantHeight - height_) * approach(positionSharpness, dt);
  glm::vec3 at = carPos - heading * distance;
  at.y = height_;
  self.setPosition(at);
  aimAt(carPos + kUp * lookHeight + velocity_ * lookAhead, kUp, dt, cut);
}

void CarCamera::cinematic(const engine::Transform& car, float dt, bool cut) {
  const glm::vec3 carPos = car.position();
  bool moved = cut;

  const engine::Transform* nearest = nullptr;
  float best = 0.0f;
  for (const auto& p : cinematicPoints) {
    const engine::Transform* t = p.get();
    if (!t) continue;
    const float d = glm::distance(t->position(), carPos);
    if (!nearest || d < best) {
      nearest = t;
      best = d;
    }
  }

  if (nearest) {
    const glm::vec3 spot = nearest->position();
    moved = moved || !viewpointSet_ || spot != viewpoint_;
    viewpoint_ = spot;
    viewpointSet_ = true;
  } else if (moved || !viewpointSet_ || glm::distance(viewpoint_, carPos) > cinematicRange) {
    glm::vec3 ahead = travelDirection(car);
    if (ahead == glm::vec3(0.0f)) ahead = glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 side = glm::cross(kUp, ahead) * (viewpointLeft_ ? -1.0f : 1.0f);
    viewpointLeft_ = !viewpointLeft_;
    viewpoint_ = carPos + ahead * cinematicLead + side * cinematicSide + kUp * cinematicHeight;
    viewpointSet_ = true;
    moved = true;
  }

  transform().setPosition(viewpoint_);
  aimAt(carPos + kUp * lookHeight, kUp, dt, moved);
}

void CarCamera::aimAt(glm::vec3 point, glm::vec3 up, float dt, bool cut) {
  engine::Transform& self = transform();
  // On the point itself there is nothing to aim along: hold the last aim.
  if (!(glm::length(point - self.position()) >= 1e-5f)) return;
  const glm::quat want = looking(point - self.position(), up);
  self.setRotation(cut ? want : glm::slerp(self.rotation(), want, approach(rotationSharpness, dt)));
}

CarCamera* findFirstCarCamera(const engine::Engine& engine) {
  for (CarCamera* c : engine.findObjectsOfType<CarCamera>()) {
    if (c->enabled()) return c;
  }
  return nullptr;
}

}  // namespace carcam
