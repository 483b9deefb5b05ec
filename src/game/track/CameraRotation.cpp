/*
 * Orbits an object around a pivot by a small angle each frame, following a swipe or settling into
 * a slow idle turn. The angle and field of view are eased first, then the angle is applied to
 * position and rotation together, so distance and relative facing are kept.
 */
#include "game/track/CameraRotation.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"

namespace {

// Clamping t makes a long frame land on the target instead of overshooting it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

constexpr float kCloseFov = 50.0f;
constexpr float kWideFov = 60.0f;

}  // namespace

void CameraRotation::update() {
  const auto& input = engine().service<engine::Input>();
  const float dt = engine().time().deltaTime();
  engine::Camera* main = engine::Camera::active(engine());
  if (input.touchCount() == 1) {
    const engine::Touch& finger = input.touches().front();
    if (finger.phase == engine::TouchPhase::Moved) {
      // At speed 10, a movement of 5 is clamped to 2 and aims at 20 degrees; with dt 0.02 the
      // blend is 0.06, so x goes from 0 to 1.2.
      x = lerp(x, std::clamp(finger.deltaPosition.x, -2.0f, 2.0f) * cameraRotateSpeed, dt * 3);
      if (main) {
        main->fieldOfView = std::clamp(main->fieldOfView, kCloseFov, kWideFov);
        main->fieldOfView = lerp(main->fieldOfView, kCloseFov, dt);
      }
    }
  } else {
    x = lerp(x, cameraRotateSpeed * 0.02f, dt * 3);
    if (main) main->fieldOfView = lerp(main->fieldOfView, kWideFov, dt);
  }
  // Round the vertical axis through the pivot: the position swings and the
  // object turns with it.
  const glm::vec3 pivot = vehicleRoot->position();
  const glm::quat turn = glm::angleAxis(glm::radians(x), glm::vec3(0, 1, 0));
  engine::Transform& self = transform();
  self.setPositionAndRotation(pivot + turn * (self.position() - pivot), turn * self.rotation());
}
