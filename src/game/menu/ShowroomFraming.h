#pragma once
// Keeps the vehicle in view. On a screen narrower than 16:9 (4:3, a phone
// held upright) the camera's view widens so the stage shows as much side to
// side as at 16:9. While the paint picker is open the camera slides
// sideways, so the car stands in the middle of the part of the screen the
// picker leaves free, and it slides back when the picker closes; the slide
// runs on real time. Goes on the showroom camera.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class VehicleSelection_Handler;

class ShowroomFraming : public engine::Component {
public:
  engine::Ref<VehicleSelection_Handler> showroom;
  /// The picker panel, docked at the right edge of its canvas.
  engine::Ref<engine::GameObject> picker;
  /// From the camera to the turntable's axis, metres.
  float distance = 12.4f;

  void awake() override;
  void update() override;

private:
  /// The shape the camera's own field of view is set for.
  static constexpr float kWideAspect = 16.0f / 9.0f;

  glm::vec3 home_{0.0f};
  float fieldOfView_ = 60.0f;  ///< the camera's own, vertical, degrees
  float offset_ = 0.0f;  ///< metres to the camera's right
};
