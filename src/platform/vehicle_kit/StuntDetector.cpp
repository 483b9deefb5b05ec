#include "platform/vehicle_kit/StuntDetector.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {

// Part turns are dropped: at 330 degrees per turn, 700 degrees give 2 and 329 give 0. The 1 degree
// floor prevents division by zero.
int turns(float radians, float fullTurnDegrees) {
  const float full = glm::radians(std::max(fullTurnDegrees, 1.0f));
  return static_cast<int>(std::abs(radians) / full);
}

std::string counted(int n, const char* name) { return n == 1 ? std::string(name) : fmt::format("{}x {}", n, name); }

}  // namespace

void StuntDetector::fixedUpdate() {
  VehicleRoot* v = vehicle();
  if (!v) return;
  // A car the game holds, or has taken out of the simulation (a fall volume
  // freezes it kinematic where it is), is not jumping: its wheels' last
  // reading goes stale, and what it counted on the way there scores nothing.
  const engine::Rigidbody& body = v->body();
  if (v->held || body.isKinematic() || !body.inWorld()) {
    if (airTime_ >= minAirTime) spdlog::info("Stunt not scored: {} ended with the car held", text_);
    if (airTime_ > 0.0f) reset();
    landingLeft_ = -1.0f;
    driftTime_ = 0.0f;
    closeTime_ = -1.0f;
    return;
  }
  const float dt = engine().time().deltaTime();
  watchLanding(*v, dt);
  watchDrift(*v, dt);
  watchNearMiss(*v, dt);
  // A car on its roof or scraping a wall is not in the air, whatever its wheels feel.
  if (!v->flying()) {
    if (airTime_ > 0.0f) land();
    return;
  }
  airTime_ += dt;
  const glm::vec3 spin = glm::inverse(v->transform().rotation()) * v->body().angularVelocity();
  pitch_ += spin.x * dt;
  yaw_ += spin.y * dt;
  roll_ += spin.z * dt;
  flips_ = turns(pitch_, fullTurn);
  spins_ = turns(yaw_, fullTurn);
  rolls_ = turns(roll_, fullTurn);
  if (airTime_ >= minAirTime) describe();
}

void StuntDetector::describe() {
  std::string s;
  auto add = [&](const std::string& part) { s += s.empty() ? part : " + " + part; };
  // Turning about +x tips the nose down: a front flip.
  if (flips_ > 0) add(counted(flips_, pitch_ > 0.0f ? "Front Flip" : "Back Flip"));
  if (rolls_ > 0) add(counted(rolls_, "Barrel Roll"));
  if (spins_ > 0) add(counted(spins_, "360 Spin"));
  add(fmt::format("Air {:.1f} s", airTime_));
  text_ = std::move(s);
}

void StuntDetector::land() {
  const VehicleRoot* v = vehicle();
  const bool onWheels = v && glm::dot(v->transform().up(), glm::vec3(0, 1, 0)) > 0.5f;
  const bool square = v && glm::dot(v->transform().up(), glm::vec3(0, 1, 0)) >= perfectUpright;
  if (airTime_ >= minAirTime && onWheels) {
    lastScore_ = static_cast<float>(flips_) * flipScore + static_cast<float>(rolls_) * rollScore +
                 static_cast<float>(spins_) * spinScore + airTime_ * airScore;
    award(text_, lastScore_);
    spdlog::info("Stunt landed: {} for {:.0f} points, score {:.0f}", text_, lastScore_, score_);
    // Came down level: the wheels that are not down yet have landingWindow to follow.
    if (square) landingLeft_ = landingWindow;
  }
  reset();
}

void StuntDetector::resetScore() {
  score_ = lastScore_ = bestScore_ = 0.0f;
  bestText_.clear();
}

void StuntDetector::award(const std::string& name, float points) {
  score_ += points;
  ++awards_;
  lastAward_ = fmt::format("{} +{:.0f}", name, points);
  if (points > bestScore_) {
    bestScore_ = points;
    bestText_ = name;
  }
}

void StuntDetector::watchLanding(const VehicleRoot& v, float dt) {
  if (landingLeft_ < 0.0f) return;
  const std::size_t wheels = v.wheels().size();
  if (wheels > 0 && static_cast<std::size_t>(v.groundedWheelCount()) == wheels) {
    landingLeft_ = -1.0f;
    // Square on the road: upright, and only the wheels touch.
    if (glm::dot(v.transform().up(), glm::vec3(0, 1, 0)) >= perfectUpright && !v.bodyTouching()) {
      award("Perfect Landing", perfectLandingScore);
      spdlog::info("Perfect landing for {:.0f} points, score {:.0f}", perfectLandingScore, score_);
    }
    return;
  }
  landingLeft_ -= dt;
}

void StuntDetector::watchDrift(const VehicleRoot& v, float dt) {
  const glm::vec3 velocity = v.body().velocity();
  const glm::vec3 up = v.transform().up();
  const glm::vec3 flat = velocity - up * glm::dot(velocity, up);  // travel along the road
  const float speed = glm::length(flat);
  bool sliding = false;
  if (v.groundedWheelCount() >= 2 && speed >= driftMinSpeed && !v.bodyTouching()) {
    const float along = glm::dot(flat / speed, v.transform().forward());
    // Sideways but still going forwards: a car backing up, or spinning
    // round after a crash, is not drifting.
    sliding = along >= std::cos(glm::radians(driftMaxAngle)) && along <= std::cos(glm::radians(driftAngle));
  }
  if (sliding) {
    driftTime_ += dt;
    return;
  }
  if (driftTime_ >= driftMinTime) {
    const float points = driftTime_ * driftScore;
    award(fmt::format("Drift {:.1f} s", driftTime_), points);
    spdlog::info("Drift of {:.1f} s for {:.0f} points, score {:.0f}", driftTime_, points, score_);
  }
  driftTime_ = 0.0f;
}

void StuntDetector::watchNearMiss(const VehicleRoot& v, float dt) {
  if (v.airborne()) {
    closeTime_ = -1.0f;
    return;
  }
  const engine::Transform& t = v.transform();
  const auto& world = engine::PhysicsWorld::of(gameObject().scene());
  bool close = false;
  if (v.speed() >= nearMissMinSpeed) {
    // Along the whole side, nose to tail: a post is passed in a step or two.
    for (const float along : {-1.5f, 0.0f, 1.5f}) {
      for (const float side : {1.0f, -1.0f}) {
        if (world.raycast(t.position() + t.forward() * along, t.right() * side, nearMissReach, &v.body())) close = true;
      }
    }
  }
  if (close) {
    if (closeTime_ < 0.0f) {
      closeTime_ = 0.0f;
      closeTouched_ = false;
    }
    closeTime_ += dt;
    if (v.bodyTouching()) closeTouched_ = true;
    return;
  }
  // Gone again quickly and untouched: it was passed, not driven along.
  if (closeTime_ > 0.0f && closeTime_ <= nearMissMaxTime && !closeTouched_) {
    award("Near Miss", nearMissScore);
    spdlog::info("Near miss for {:.0f} points, score {:.0f}", nearMissScore, score_);
  }
  closeTime_ = -1.0f;
}

void StuntDetector::reset() {
  text_.clear();
  airTime_ = pitch_ = yaw_ = roll_ = 0.0f;
  flips_ = rolls_ = spins_ = 0;
}

}  // namespace vehicle
