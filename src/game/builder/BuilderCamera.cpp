/*
 * Turns touches and held keys into a focus, a yaw, a pitch and a distance, then places the camera
 * from those four numbers. The gesture and key code changes them through zoom, orbit and drag
 * without touching the transform; apply does that at the end of each update. A call to frame or
 * zoom from elsewhere therefore shows only at the next apply. The dragging finger, the two-finger
 * flag and the last span and angle carry a gesture from one frame to the next.
 */
#include "game/builder/BuilderCamera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/UiHitTest.h"

namespace builder {
namespace {

/// Degrees of orbit per pixel of drag, and per second of a held key.
constexpr float kOrbitPerPixel = 0.3f;
constexpr float kOrbitPerSecond = 90;
/// Of the distance, per second of a held key.
constexpr float kPanPerSecond = 0.8f;
constexpr float kZoomPerSecond = 1.8f;
/// The top-down view looks almost straight down; exactly down has no "up".
constexpr float kTopDownPitch = 89.5f;

bool onControl(engine::Engine& e, glm::vec2 point) {
  const glm::vec2 screen{static_cast<float>(std::max(1, e.device().screenWidth())),
                         static_cast<float>(std::max(1, e.device().screenHeight()))};
  return static_cast<bool>(engine::UiHitTest::pick(e, screen, point));
}

}  // namespace

void BuilderCamera::setView(View v) {
  view = v;
  apply();
}

// A factor that is zero, negative or not finite is ignored, so the distance cannot be spoiled by
// it. From 170 m, a factor of 0.5 gives 85 m, and 0.05 gives 8.5 m, raised to the default minimum
// of 15.
void BuilderCamera::zoom(float factor) {
  if (!std::isfinite(factor) || factor <= 0) return;
  distance = std::clamp(distance * factor, minDistance, maxDistance);
}

void BuilderCamera::frame(glm::vec3 low, glm::vec3 high, float aspect, glm::vec2 room) {
  // Written as negated comparisons so that a NaN is turned away too; the view then stays as it
  // was.
  if (!(aspect > 0) || !(room.x > 0) || !(room.y > 0)) return;
  focus = (low + high) * 0.5f;
  // At 60 degrees of view the ground seen is 1.15 distances tall.
  constexpr float kSeenPerMetre = 1.1547f;
  constexpr float kMargin = 1.15f;
  float needed = 0;
  if (view == View::TopDown) {
    // The box as the screen's axes see it (the view may be turned).
    const float r = glm::radians(yaw);
    const glm::vec3 half = (high - low) * 0.5f;
    // Half extents along the screen's width and height: a box of half size 50 by 10 seen at yaw 90
    // is 10 across and 50 along.
    const float across = std::abs(half.x * std::cos(r)) + std::abs(half.z * std::sin(r));
    const float along = std::abs(half.x * std::sin(r)) + std::abs(half.z * std::cos(r));
    // The half height is added because the top of the box is that much nearer the camera than the
    // focus.
    needed = std::max(2 * along / (kSeenPerMetre * room.y), 2 * across / (kSeenPerMetre * aspect * room.x)) + half.y;
  } else {
    // Half the diagonal bounds the box from every side, so the distance does not depend on yaw or
    // pitch.
    const float radius = glm::length(high - low) * 0.5f;
    needed = 2 * radius / (kSeenPerMetre * std::min(room.y, aspect * room.x));
  }
  distance = std::clamp(needed * kMargin, minDistance, maxDistance);
}

void BuilderCamera::orbit(float degreesYaw, float degreesPitch) {
  yaw = std::fmod(yaw + degreesYaw, 360.0f);
  // Stopping short of 90 keeps the view direction from lining up with the up vector that apply
  // passes.
  pitch = std::clamp(pitch + degreesPitch, 5.0f, 85.0f);
}

void BuilderCamera::drag(glm::vec2 pixels, float screenHeight) {
  if (view == View::Orbit) {
    orbit(-pixels.x * kOrbitPerPixel, -pixels.y * kOrbitPerPixel);
    return;
  }
  // The level follows the finger: at 60 degrees of view a screen's height
  // is about 1.15 distances of ground.
  const float metresPerPixel = distance * 1.15f / std::max(1.0f, screenHeight);
  const float r = glm::radians(yaw);
  const glm::vec3 right{std::cos(r), 0, -std::sin(r)};
  const glm::vec3 ahead{std::sin(r), 0, std::cos(r)};
  // The focus goes against the drag, which makes the ground go with it. At 170 m on a screen 1000
  // pixels tall a pixel is 0.1955 m, so 100 pixels right at yaw 0 move the focus 19.55 m toward
  // -x.
  focus -= (right * pixels.x + ahead * pixels.y) * metresPerPixel;
}

void BuilderCamera::apply() {
  const float p = glm::radians(view == View::TopDown ? kTopDownPitch : pitch);
  const float r = glm::radians(yaw);
  // Unit vector from the focus to the eye; at yaw 0 the eye sits on the -z side and looks along
  // +z. The distance must stay above zero, or the normalize below has no direction to work from.
  const glm::vec3 back{-std::sin(r) * std::cos(p), std::sin(p), -std::cos(r) * std::cos(p)};
  const glm::vec3 eye = focus + back * distance;
  engine::Transform& t = transform();
  t.setPosition(eye);
  const glm::vec3 forward = glm::normalize(focus - eye);
  t.setRotation(glm::quatLookAtLH(forward, glm::vec3(0, 1, 0)));
}

void BuilderCamera::update() {
  engine::Engine& e = engine();
  const engine::Input& input = e.service<engine::Input>();
  const float dt = e.time().unscaledDeltaTime();
  const float screenHeight = static_cast<float>(std::max(1, e.device().screenHeight()));

  // Fingers that came down on the level move the view; on a control, they
  // are the control's.
  std::vector<const engine::Touch*> onLevel;
  for (const engine::Touch& t : input.touches()) {
    if (t.phase == engine::TouchPhase::Began && onControl(e, t.position)) continue;
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
    if (t.phase == engine::TouchPhase::Began || t.fingerId == draggingFinger_ || twoFingers_) onLevel.push_back(&t);
  }
  if (onLevel.size() >= 2) {
    const glm::vec2 a = onLevel[0]->position, b = onLevel[1]->position;
    const float span = glm::length(b - a);
    const float angle = glm::degrees(std::atan2(b.y - a.y, b.x - a.x));
    // The first frame with two fingers only records span and angle, as there is nothing yet to
    // compare with.
    if (twoFingers_ && lastSpan_ > 1 && span > 1) {
      zoom(lastSpan_ / span);  // fingers apart: closer
      float turn = angle - lastAngle_;
      // Takes the short way round: from 179 to -179 the difference is -358, which becomes a turn
      // of 2.
      if (turn > 180) turn -= 360;
      if (turn < -180) turn += 360;
      orbit(turn, (onLevel[0]->deltaPosition.y + onLevel[1]->deltaPosition.y) * 0.5f * -kOrbitPerPixel);
    }
    twoFingers_ = true;
    lastSpan_ = span;
    lastAngle_ = angle;
    draggingFinger_ = -1;
  } else if (onLevel.size() == 1) {
    const engine::Touch& t = *onLevel[0];
    // After a pinch the finger left down does not drag; the flag clears only when no finger on the
    // level remains.
    if (!twoFingers_) {
      if (t.fingerId == draggingFinger_ && t.phase != engine::TouchPhase::Began) drag(t.deltaPosition, screenHeight);
      draggingFinger_ = t.fingerId;
    }
  } else {
    draggingFinger_ = -1;
    twoFingers_ = false;
  }

  using engine::Key;
  const auto held = [&input](Key a, Key b) { return input.getKey(a) || input.getKey(b); };
  const float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  const float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  if (x != 0 || y != 0) {
    if (view == View::Orbit) {
      orbit(-x * kOrbitPerSecond * dt, y * kOrbitPerSecond * dt * 0.5f);
    } else {
      // Drag multiplies by the same metres per pixel, so the pan comes out as 0.8 distances a
      // second, 136 m at 170 m.
      const float pixels = distance * kPanPerSecond * dt / (distance * 1.15f / screenHeight);
      drag(-glm::vec2(x, y) * pixels, screenHeight);
    }
  }
  // A power of the frame time makes the zoom independent of frame rate: Q held for a second
  // multiplies the distance by 1.8, E divides it.
  if (input.getKey(Key::Q)) zoom(std::pow(kZoomPerSecond, dt));
  if (input.getKey(Key::E)) zoom(std::pow(1.0f / kZoomPerSecond, dt));
  apply();
}

}  // namespace builder
