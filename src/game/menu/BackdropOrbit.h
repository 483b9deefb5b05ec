#pragma once
// The camera behind the main menu: it circles a point of the scenery slowly
// and keeps looking at it, so the menu stands in front of a living world.
// Real time, so it keeps turning while a dialogue freezes the game.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

class BackdropOrbit : public engine::Component {
public:
  glm::vec3 focus{0.0f};     ///< world point looked at, metres
  float radius = 40.0f;      ///< metres from the focus, on the ground plane
  float height = 14.0f;      ///< metres above the focus
  float degreesPerSecond = 4.0f;
  float startDegrees = 30.0f;
  /// Turns the view this far to the right of the focus, so the focus stands
  /// to the left of the screen's middle, beside the menu's controls.
  float lookYawOffset = 0.0f;

  void onEnable() override;
  void update() override;

private:
  void place();
  float angle_ = 0.0f;
};
