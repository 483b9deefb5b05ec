#pragma once
// Keeps the vehicle in view beside the paint picker: while the picker is
// open the showroom camera slides sideways, so the car stands in the middle
// of the part of the screen the picker leaves free, and it slides back when
// the picker closes. The slide follows the window's shape and runs on real
// time. Goes on the showroom camera.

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
  glm::vec3 home_{0.0f};
  float offset_ = 0.0f;  ///< metres to the camera's right
};
