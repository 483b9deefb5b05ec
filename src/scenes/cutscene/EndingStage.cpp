#include "scenes/cutscene/EndingStage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace scenes {
namespace {

constexpr glm::vec3 kUp{0, 1, 0};

/// Where the passenger may wait, in metres to the right and ahead of the
/// taxi, best first: at the kerb on the left, then the right, then closer
/// in, then on the road ahead, then behind (a car stopped at a road's end).
constexpr glm::vec2 kKerbSpots[] = {{-3.5f, 7}, {3.5f, 7}, {-2.5f, 6}, {2.5f, 6}, {0, 8},
                                    {-1.5f, 5}, {0, 5},    {-3.5f, -7}, {3.5f, -7}, {0, -8}};
/// The camera's place, from the pair's middle: back on the left, above.
constexpr glm::vec3 kCameraOffset{-8, 3.6f, -5};
/// Closest the camera comes to the pair when something solid is in its way,
/// as a share of its usual distance.
constexpr float kNearestShare = 0.4f;
/// How far round the ending's camera circles in the scene's six seconds
/// (CameraRotation's idle turn), with a margin.
constexpr float kOrbitDegrees = 100;

glm::quat facing(glm::vec3 direction) { return glm::angleAxis(std::atan2(direction.x, direction.z), kUp); }

glm::vec3 flat(glm::vec3 v) { return {v.x, 0, v.z}; }

/// The solid top under `at`, looked for from `above` metres over it down to `below` under it.
std::optional<glm::vec3> groundUnder(const engine::PhysicsWorld& world, glm::vec3 at, float above, float below,
                                     const engine::Rigidbody* ignore = nullptr) {
  const auto hit = world.raycast(at + glm::vec3(0, above, 0), -kUp, above + below, ignore);
  if (!hit) return std::nullopt;
  return hit->point;
}

/// A place on the road: the ground there and the driving line's direction.
struct RoadSpot {
  glm::vec3 ground;
  glm::vec3 along;
};

/// The road nearest to `p` seen from above: the driving line's nearest
/// point, or, where there is no ground under it (the car ran off the end of
/// the road, or into a gap), the first point back along the line that has.
std::optional<RoadSpot> roadNear(const engine::PhysicsWorld& world, const std::vector<glm::vec3>& line, glm::vec3 p) {
  std::size_t segment = 0;
  float at = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec3 ab = flat(line[i + 1] - line[i]);
    const float length2 = glm::dot(ab, ab);
    if (length2 < 1e-6f) continue;
    const float t = std::clamp(glm::dot(flat(p - line[i]), ab) / length2, 0.0f, 1.0f);
    const float d = glm::length(flat(p - (line[i] + (line[i + 1] - line[i]) * t)));
    if (d < bestDistance) {
      bestDistance = d;
      segment = i;
      at = t;
    }
  }
  // Back towards the start in steps of about two metres.
  constexpr float kStep = 2.0f;
  for (std::size_t i = segment + 1; i-- > 0;) {
    const glm::vec3 a = line[i], b = line[i + 1];
    const float length = glm::length(flat(b - a));
    if (length < 1e-3f) continue;
    for (float t = i == segment ? at : 1.0f; t >= 0; t -= kStep / length) {
      if (const auto ground = groundUnder(world, a + (b - a) * t, 2.0f, 4.0f)) return RoadSpot{*ground, flat(b - a) / length};
    }
  }
  return std::nullopt;
}

}  // namespace

void EndingStage::onEnable() {
  if (!VehicleMenu::VM || !VehicleMenu::VM->vp) return;
  const vehicle::VehicleRoot& player = *VehicleMenu::VM->vp;
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(gameObject().scene());
  const glm::vec3 car = player.transform().position();

  // The taxi stands where the car stands, facing its way, with the
  // passenger at the first spot that has ground at the taxi's level. A car
  // that is not on anything, or stands where no passenger can (on a wall),
  // is replaced on the road nearest to it.
  glm::vec3 at{0.0f}, ahead{0.0f}, right{0.0f}, spot{0.0f};
  const auto place = [&](glm::vec3 ground, glm::vec3 heading) {
    at = ground;
    ahead = glm::length(heading) < 1e-3f ? glm::vec3(0, 0, 1) : glm::normalize(heading);
    right = {ahead.z, 0, -ahead.x};
    spot = at + ahead * 8.0f;
    for (const glm::vec2 s : kKerbSpots) {
      const auto kerbGround = groundUnder(world, at + right * s.x + ahead * s.y, 1.5f, 1.5f);
      if (kerbGround && std::abs(kerbGround->y - at.y) < 0.6f) {
        spot = *kerbGround;
        return true;
      }
    }
    return false;
  };
  const auto underCar = groundUnder(world, car, 1.0f, 2.5f, &player.body());
  if (!(underCar && place(*underCar, flat(player.transform().forward())))) {
    if (const auto onRoad = road.size() >= 2 ? roadNear(world, road, car) : std::nullopt) {
      place(onRoad->ground, onRoad->along);
    } else if (!underCar) {
      place(car, flat(player.transform().forward()));
    }
  }
  taxi->setPosition(at);
  taxi->setRotation(facing(ahead));
  kerb->setPosition(spot);
  kerb->setRotation(facing(flat(at - spot)));

  // The camera looks at the pair's middle and circles it. It stands back on
  // the left, or on the right, closer in or higher up where a wall, a post or
  // the hillside would hide the taxi or the passenger anywhere on the arc it
  // sweeps.
  const glm::vec3 middle = (at + spot) * 0.5f + kUp;
  focus->setPosition(middle);
  const glm::vec3 sighted[] = {at + kUp * 0.8f, at + kUp * 1.3f, spot + kUp * 0.9f, spot + kUp * 1.6f};
  const auto clearArc = [&](glm::vec3 offset) {
    for (float degrees = 0; degrees <= kOrbitDegrees; degrees += 4) {
      const glm::vec3 eye = middle + glm::angleAxis(glm::radians(degrees), kUp) * offset;
      for (const glm::vec3 target : sighted) {
        const glm::vec3 ray = target - eye;
        const float length = glm::length(ray);
        if (world.raycast(eye, ray / length, length - 0.3f)) return false;
      }
    }
    return true;
  };
  const glm::vec3 left = right * kCameraOffset.x + ahead * kCameraOffset.z;
  const glm::vec3 sides[] = {left, right * -kCameraOffset.x + ahead * kCameraOffset.z};
  glm::vec3 offset = left + kUp * kCameraOffset.y;
  bool found = false;
  for (float share = 1.0f; share >= kNearestShare && !found; share -= 0.125f) {
    for (const float height : {kCameraOffset.y, kCameraOffset.y + 2.5f, kCameraOffset.y + 5.0f, kCameraOffset.y + 8.0f}) {
      for (const glm::vec3 across : sides) {
        if (!found && clearArc(across * share + kUp * height)) {
          offset = across * share + kUp * height;
          found = true;
        }
      }
    }
  }
  const glm::vec3 eye = middle + offset;
  camera->setPositionAndRotation(eye, glm::quatLookAtLH(glm::normalize(middle - eye), kUp));
}

}  // namespace scenes
