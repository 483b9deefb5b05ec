#include "platform/vehicle_kit/CameraArm.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

namespace vehicle {

namespace {

/// Highest the arm swings up to, radians above level: straight down would
/// leave the camera no way to tell the car's front from its back.
constexpr float kTopElevation = 1.396f;  // 80 degrees
/// Angles tried between no lift and maxLift.
constexpr int kLiftSteps = 6;

/// `dir` (unit) turned up by `angle` radians in its own vertical plane, to
/// kTopElevation at most; an arm already that steep stays as it is.
glm::vec3 raised(glm::vec3 dir, float angle) {
  const glm::vec3 flat(dir.x, 0.0f, dir.z);
  const float level = glm::length(flat);
  if (!(angle > 0.0f) || level < 1e-4f) return dir;
  const float elevation = std::atan2(dir.y, level);
  const float e = std::min(elevation + angle, kTopElevation);
  if (e <= elevation) return dir;
  return flat / level * std::cos(e) + glm::vec3(0.0f, std::sin(e), 0.0f);
}

/// Loose things the ray passes through, at most: a stack of crates in a row.
constexpr int kMaxLooseHits = 8;

/// Metres of clear way along `dir` from `pivot`, up to `full`. Only what
/// stands still blocks it (the level's static geometry, kinematic doors and
/// platforms): a loose crate or barrel tumbling past would make the view
/// pump, and the camera may look through it for the moment it is there.
float clearAlong(const engine::PhysicsWorld& world, glm::vec3 pivot, glm::vec3 dir, float full, float margin,
                 const engine::Rigidbody* ignore) {
  float travelled = 0.0f;
  for (int i = 0; i <= kMaxLooseHits; ++i) {
    auto hit = world.raycast(pivot + dir * travelled, dir, full + margin - travelled, ignore);
    if (!hit) return full;
    const bool loose = hit->rigidbody && !hit->rigidbody->isKinematic();
    if (!loose || i == kMaxLooseHits) return std::clamp(travelled + hit->distance - margin, 0.0f, full);
    travelled += hit->distance + 0.05f;  // on past it
    if (travelled >= full + margin) return full;
  }
  return full;
}

}  // namespace

glm::vec3 CameraArm::place(const engine::PhysicsWorld& world, glm::vec3 pivot, glm::vec3 wanted,
                           const engine::Rigidbody* ignore, float dt, bool cut) {
  const glm::vec3 arm = wanted - pivot;
  const float full = glm::length(arm);
  if (!(full > 1e-4f) || !std::isfinite(full)) {
    blocked_ = easing_ = false;
    length_ = full;
    lift_ = 0.0f;
    return wanted;
  }
  const glm::vec3 straight = arm / full;
  const bool first = length_ < 0.0f;
  dt = std::max(dt, 0.0f);

  // The lowest swing that gives the arm room enough; when none does, the
  // one with the most room (under a roof that is no swing at all).
  const float enough = std::min(std::max(minLength, 0.0f), full);
  float wantedLift = 0.0f;
  if (float best = clearAlong(world, pivot, straight, full, margin, ignore); best < enough) {
    for (int i = 1; i <= kLiftSteps; ++i) {
      const float angle = std::max(maxLift, 0.0f) * static_cast<float>(i) / kLiftSteps;
      const float room = clearAlong(world, pivot, raised(straight, angle), full, margin, ignore);
      if (room >= enough) {
        wantedLift = angle;
        break;
      }
      // A little more room is not worth a swing.
      if (room > best + 0.25f) {
        best = room;
        wantedLift = angle;
      }
    }
  }
  if (cut || first) {
    lift_ = wantedLift;
  } else {
    const float rate = wantedLift > lift_ ? liftSharpness : letOut;
    lift_ += (wantedLift - lift_) * (1.0f - std::exp(-std::max(rate, 0.0f) * dt));
    if (lift_ < 1e-3f && wantedLift == 0.0f) lift_ = 0.0f;
  }

  const glm::vec3 dir = raised(straight, lift_);
  const float clear = clearAlong(world, pivot, dir, full, margin, ignore);
  // In at once; out gently only while coming back from a block, so an arm
  // that is free follows its wanted place exactly.
  if (cut || first || clear <= length_ || !easing_) {
    length_ = clear;
  } else {
    length_ += (clear - length_) * (1.0f - std::exp(-std::max(letOut, 0.0f) * dt));
  }
  length_ = std::clamp(length_, 0.0f, clear);
  blocked_ = clear < full || lift_ > 0.0f;
  easing_ = blocked_ || length_ < clear - 0.01f;
  return length_ >= full && lift_ == 0.0f ? wanted : pivot + dir * length_;
}

float CameraArm::floorAt(const engine::PhysicsWorld& world, glm::vec3 at, float clearance, float ceiling,
                         const engine::Rigidbody* ignore) {
  const float bottom = at.y - clearance;
  if (!(ceiling > bottom)) return -std::numeric_limits<float>::infinity();
  const glm::vec3 from(at.x, ceiling, at.z);
  // A normal above 0.5 means a slope under 60 degrees; steeper hits count as no ground.
  if (auto hit = world.raycast(from, glm::vec3(0, -1, 0), ceiling - bottom, ignore); hit && hit->normal.y > 0.5f) {
    return hit->point.y + clearance;
  }
  return -std::numeric_limits<float>::infinity();
}

}  // namespace vehicle
