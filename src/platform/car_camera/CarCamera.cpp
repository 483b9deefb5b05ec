#include "platform/car_camera/CarCamera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleFraming.h"

namespace carcam {

namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
/// Below this forward speed (m/s) the chase views go by the way the car faces.
constexpr float kWalkingPace = 1.5f;
/// 1/s: smoothing of the measured velocity over uneven physics steps.
constexpr float kVelocitySharpness = 8.0f;
/// A jump faster than this (m/s) between frames is a teleport (a respawn): cut.
constexpr float kTeleportSpeed = 150.0f;
/// Seconds the cinematic view may lose sight of the car before it cuts.
constexpr float kHiddenBeforeCut = 0.3f;
/// Metres over the bottom of its wheels from which the cinematic view must
/// see a car's tyres.
constexpr float kTyreShown = 0.15f;
/// Metres from the car's line the cinematic view's spots inside a walled
/// run-out stand: within the walls of a two-lane road.
constexpr float kInsideSide = 1.6f;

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
  if (car != lastTarget_) {
    scale_ = vehicle::framingScale(*car);
    wheelsBottom_ = vehicle::wheelsBottom(*car);
    halfTrack_ = vehicle::wheelsHalfTrack(*car);
  }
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
    self.setPosition(clearOf(car, carPos + kUp * topDownHeight, dt, cut));
    const glm::quat down = looking(-kUp, heading);
    self.setRotation(cut ? down : glm::slerp(self.rotation(), down, approach(rotationSharpness, dt)));
    return;
  }

  const bool far = mode_ == CarCameraMode::FarChase;
  const float distance = (far ? farChaseDistance : chaseDistance) * scale_;
  const float wantHeight = carPos.y + (far ? farChaseHeight : chaseHeight) * scale_;
  // World height eases on its own, so a bump or a jump does not jolt the view.
  height_ = cut ? wantHeight : height_ + (wantHeight - height_) * approach(positionSharpness, dt);
  const float lag = std::max(maxHeightLag, 0.0f) * scale_;
  height_ = std::clamp(height_, wantHeight - lag, wantHeight + lag);
  glm::vec3 at = carPos - heading * distance;
  // Over a slope behind the car the camera rises, and eases on from there.
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const float ceiling = std::max(height_, carPos.y + pivotHeight * scale_) + groundClearance * scale_;
  height_ = std::max(height_, vehicle::CameraArm::floorAt(world, {at.x, height_, at.z}, groundClearance * scale_, ceiling,
                                                          car.gameObject().getComponent<engine::Rigidbody>()));
  at.y = height_;
  self.setPosition(clearOf(car, at, dt, cut));
  aimAt(carPos + kUp * (lookHeight * scale_) + velocity_ * lookAhead, kUp, dt, cut);
}

void CarCamera::cinematic(const engine::Transform& car, float dt, bool cut) {
  const glm::vec3 carPos = car.position();
  bool moved = cut;

  // Of the scene's viewpoints, the nearest one that sees the car; when none
  // does, the rig's own.
  const engine::Transform* nearest = nullptr;
  float best = 0.0f;
  for (const auto& p : cinematicPoints) {
    const engine::Transform* t = p.get();
    if (!t) continue;
    const float d = glm::distance(t->position(), carPos);
    if ((!nearest || d < best) && seesCar(car, t->position())) {
      nearest = t;
      best = d;
    }
  }

  if (nearest) {
    const glm::vec3 spot = nearest->position();
    moved = moved || !viewpointSet_ || spot != viewpoint_ || ownViewpoint_;
    viewpoint_ = spot;
    viewpointSet_ = true;
    ownViewpoint_ = false;
  } else if (moved || !viewpointSet_ || !ownViewpoint_ || glm::distance(viewpoint_, carPos) > cinematicRange) {
    pickViewpoint(car);
    moved = true;
  }

  // A viewpoint in a wall, behind a rock or under the road moves up to the
  // car until it sees it.
  glm::vec3 at = clearOf(car, viewpoint_, dt, moved);
  // A viewpoint that has lost sight of the car's body for longer than a
  // lamp post takes to pass (the car went down behind a wall, round a rock)
  // cuts to a new one that sees it, as a director would.
  hiddenFor_ = seesCar(car, at) ? 0.0f : hiddenFor_ + dt;
  if (!moved && hiddenFor_ > kHiddenBeforeCut) {
    pickViewpoint(car);
    moved = true;
    at = clearOf(car, viewpoint_, dt, true);
  }
  if (moved) hiddenFor_ = 0.0f;
  transform().setPosition(at);
  aimAt(carPos + kUp * (cinematicLookHeight * scale_), kUp, dt, moved);
}

void CarCamera::pickViewpoint(const engine::Transform& car) {
  const glm::vec3 carPos = car.position();
  glm::vec3 ahead = travelDirection(car);
  if (ahead == glm::vec3(0.0f)) ahead = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 side = glm::cross(kUp, ahead) * (viewpointLeft_ ? -1.0f : 1.0f);
  viewpointLeft_ = !viewpointLeft_;
  // The first of a few spots that sees the whole car past walls and fences:
  // this side, the other, then each inside the walls of a narrow run-out and
  // a little higher, then higher up on either side, then high over the road;
  // when none does, the first, and the arm pulls it in.
  const float inside = std::min(cinematicSide, kInsideSide);
  const glm::vec3 spots[] = {side * cinematicSide + kUp * cinematicHeight,
                             -side * cinematicSide + kUp * cinematicHeight,
                             side * inside + kUp * (cinematicHeight + 2.0f),
                             -side * inside + kUp * (cinematicHeight + 2.0f),
                             side * cinematicSide + kUp * (cinematicHeight + 3.0f),
                             -side * cinematicSide + kUp * (cinematicHeight + 3.0f),
                             side * (cinematicSide * 0.5f) + kUp * (cinematicHeight + 6.0f)};
  viewpoint_ = carPos + (ahead * cinematicLead + spots[0]) * scale_;
  for (const glm::vec3& spot : spots) {
    const glm::vec3 at = carPos + (ahead * cinematicLead + spot) * scale_;
    if (armClear(car, at) && seesCar(car, at)) {
      viewpoint_ = at;
      break;
    }
  }
  viewpointSet_ = true;
  ownViewpoint_ = true;
}

bool CarCamera::armClear(const engine::Transform& car, glm::vec3 at) const {
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const glm::vec3 pivot = car.position() + kUp * (pivotHeight * scale_);
  const glm::vec3 way = at - pivot;
  const float length = glm::length(way);
  if (!(length > 1e-4f)) return true;
  return !world.raycast(pivot, way / length, length + arm.margin, car.gameObject().getComponent<engine::Rigidbody>());
}

bool CarCamera::seesCar(const engine::Transform& car, glm::vec3 at) const {
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const engine::Rigidbody* body = car.gameObject().getComponent<engine::Rigidbody>();
  // Its tyres on both sides, a hand above the road (a kerb may hide less than that), its
  // origin and the pivot over its roof: a low wall that leaves only the body
  // over the wheels in view hides half the car.
  const float tyreY = wheelsBottom_ + kTyreShown * scale_;
  const glm::vec3 leftTyres = car.transformPoint(glm::vec3(-halfTrack_, tyreY, 0.0f));
  const glm::vec3 rightTyres = car.transformPoint(glm::vec3(halfTrack_, tyreY, 0.0f));
  for (const glm::vec3 point : {leftTyres, rightTyres, car.position(), car.position() + kUp * (pivotHeight * scale_)}) {
    const glm::vec3 way = point - at;
    const float length = glm::length(way);
    if (!(length > 1e-4f)) continue;
    auto hit = world.raycast(at, way / length, length, body);
    // A loose crate tumbling past hides the car for a moment only.
    if (hit && !(hit->rigidbody && !hit->rigidbody->isKinematic())) return false;
  }
  return true;
}

glm::vec3 CarCamera::clearOf(const engine::Transform& car, glm::vec3 wanted, float dt, bool cut) {
  const engine::Rigidbody* body = car.gameObject().getComponent<engine::Rigidbody>();
  return arm.place(engine::PhysicsWorld::of(gameObject().scene()), car.position() + kUp * (pivotHeight * scale_), wanted, body, dt,
                   cut);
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
