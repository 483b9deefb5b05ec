/*
 * Works from the position and field of view that awake captures, so the widened angle is never fed
 * back into the next frame's sum. Each update sets the camera's angle from the screen's shape
 * first, because the slide is measured with that angle. The slide then eases towards its target.
 */
#include "game/menu/ShowroomFraming.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "game/menu/VehicleSelection_Handler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

void ShowroomFraming::awake() {
  home_ = transform().localPosition();
  if (const auto* camera = gameObject().getComponent<engine::Camera>()) fieldOfView_ = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
}

void ShowroomFraming::update() {
  engine::Camera* camera = gameObject().getComponent<engine::Camera>();
  if (!camera) return;
  const auto& device = engine().device();
  const glm::vec2 screen(static_cast<float>(std::max(1, device.screenWidth())),
                         static_cast<float>(std::max(1, device.screenHeight())));
  const float aspect = screen.x / screen.y;
  // The half width of the view at 16:9, held on narrower screens.
  const float wideHalfTan = std::tan(glm::radians(fieldOfView_) * 0.5f) * kWideAspect;
  // At 4:3 an own angle of 60 degrees becomes about 75.2.
  camera->fieldOfView =
      aspect >= kWideAspect ? fieldOfView_ : std::min(2.0f * glm::degrees(std::atan(wideHalfTan / aspect)), 150.0f);

  float target = 0.0f;
  if (showroom && showroom->inColorPicker && picker && picker->activeInHierarchy()) {
    if (const engine::Canvas* canvas = engine::Canvas::rootOf(*picker)) {
      const glm::vec2 size = canvas->canvasSize(screen);
      const engine::Rect rect = engine::RectTransform::computeRect(*picker, size);
      // The share of the width the picker covers, from its left edge on.
      const float covered = std::clamp((size.x - rect.x) / size.x, 0.0f, 0.8f);
      // Covering a share of the width moves the free part's centre by that share of the half
      // width: 0.4 covered means 0.4 half widths.
      const float halfWidth = distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f) * aspect;
      target = covered * halfWidth;
    }
  }
  // The exponential keeps the pace independent of frame rate and t below 1, so the slide cannot
  // overshoot.
  const float t = 1.0f - std::exp(-8.0f * engine().time().unscaledDeltaTime());
  offset_ += (target - offset_) * t;
  const glm::vec3 right = glm::normalize(transform().right());
  transform().setLocalPosition(home_ + right * offset_);
}
