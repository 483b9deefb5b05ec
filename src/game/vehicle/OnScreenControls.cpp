/*
 * Each frame merges touches and keys into one input record, which is released instead while the
 * panel is hidden and when this component is disabled.
 */
#include "game/vehicle/OnScreenControls.h"

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace {

bool anyKey(const engine::Input& in, std::initializer_list<engine::Key> keys) {
  for (engine::Key k : keys) {
    if (in.getKey(k)) return true;
  }
  return false;
}

}  // namespace

// True as soon as one live touch lies inside one visible area; an empty list, or areas without a
// canvas, count as not held.
bool OnScreenControls::touched(const Areas& areas) const {
  const auto& in = engine().service<engine::Input>();
  if (in.touchCount() == 0) return false;
  const engine::Device& device = engine().device();
  const glm::vec2 screen(static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight()));
  for (const auto& area : areas) {
    const engine::GameObject* go = area.get();
    if (!go || !go->activeInHierarchy()) continue;
    const engine::Canvas* canvas = engine::Canvas::rootOf(*go);
    if (!canvas) continue;
    // The area and the touch point are both brought into canvas units, so the test holds at any
    // screen size.
    const engine::Rect rect = engine::RectTransform::computeRect(*go, canvas->canvasSize(screen));
    for (const engine::Touch& t : in.touches()) {
      // A finger that has just lifted can still be listed, but no longer holds the pedal.
      if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
      if (rect.contains(canvas->toCanvasPoint(screen, t.position))) return true;
    }
  }
  return false;
}

void OnScreenControls::update() {
  if (!input) return;
  // Keys are ignored here too, not only touches.
  if (!panel || !panel->activeInHierarchy()) {
    input->release();
    return;
  }
  using engine::Key;
  const auto& in = engine().service<engine::Input>();
  const float left = touched(steerLeft) || anyKey(in, {Key::Left, Key::A}) ? 1.0f : 0.0f;
  const float right = touched(steerRight) || anyKey(in, {Key::Right, Key::D}) ? 1.0f : 0.0f;
  // Right alone gives 1, left alone -1, and both together cancel to 0.
  input->steering = right - left;
  input->throttle = touched(throttle) || anyKey(in, {Key::Up, Key::W}) ? 1.0f : 0.0f;
  input->brake = touched(brake) || anyKey(in, {Key::Down, Key::S}) ? 1.0f : 0.0f;
  input->ebrake = touched(handBrake) || in.getKey(Key::Space) ? 1.0f : 0.0f;
  input->boost = touched(boost) || in.getKey(Key::Shift);
}

// No update follows to clear held pedals, so they are let go here.
void OnScreenControls::onDisable() {
  if (input) input->release();
}
