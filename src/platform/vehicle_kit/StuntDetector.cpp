#include "platform/vehicle_kit/StuntDetector.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {

namespace {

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
    return;
  }
  // A car on its roof or scraping a wall is not in the air, whatever its wheels feel.
  if (!v->flying()) {
    if (airTime_ > 0.0f) land();
    return;
  }
  const float dt = engine().time().deltaTime();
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
  if (airTime_ >= minAirTime && onWheels) {
    lastScore_ = static_cast<float>(flips_) * flipScore + static_cast<float>(rolls_) * rollScore +
                 static_cast<float>(spins_) * spinScore + airTime_ * airScore;
    score_ += lastScore_;
    spdlog::info("Stunt landed: {} for {:.0f} points, score {:.0f}", text_, lastScore_, score_);
  }
  reset();
}

void StuntDetector::reset() {
  text_.clear();
  airTime_ = pitch_ = yaw_ = roll_ = 0.0f;
  flips_ = rolls_ = spins_ = 0;
}

}  // namespace vehicle
