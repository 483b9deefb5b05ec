#pragma once
// The builder's camera, on the object that holds the scene's camera: a view
// from straight above or one that orbits a point of the level, moved by a
// finger or the mouse on the level (not on the builder's controls), two
// fingers (pinch to zoom, turn them to orbit), the keys and a pad's stick.
//
// Top-down: dragging slides the level under the finger; orbit: dragging
// turns round the point and tilts the view. Keys: arrows / WASD move or turn,
// Q / E zoom (a pad's stick and shoulders arrive as the same keys).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace builder {

class BuilderCamera : public engine::Component {
public:
  enum class View { TopDown, Orbit };

  View view = View::TopDown;
  glm::vec3 focus{0.0f};  ///< the point the camera looks at
  float distance = 170;   ///< metres from the focus
  float yaw = 0;          ///< degrees: which way the orbit view looks (0 along +z)
  float pitch = 35;       ///< degrees above the horizon, orbit view
  /// Metres; how near and far the camera may be.
  float minDistance = 15, maxDistance = 3000;

  void setView(View v);
  void toggleView() { setView(view == View::TopDown ? View::Orbit : View::TopDown); }
  /// Moves the focus to `point`, keeping the distance.
  void lookAt(glm::vec3 point) { focus = point; }
  /// Shows all of the box `low`..`high` (the whole road): the focus at its
  /// middle, as near as lets it fit a screen of `aspect` (width / height) of
  /// which the fractions `room` of its width and height are clear of the
  /// builder's panels.
  void frame(glm::vec3 low, glm::vec3 high, float aspect, glm::vec2 room);
  /// Closer (factor below 1) or farther.
  void zoom(float factor);
  /// `pixels` of a finger's drag on a screen `screenHeight` pixels tall.
  void drag(glm::vec2 pixels, float screenHeight);
  void orbit(float degreesYaw, float degreesPitch);

  /// Places the camera for the current view (also called every frame).
  void apply();

  void update() override;

private:
  /// The fingers on the level (not on a control), and where two were.
  int draggingFinger_ = -1;
  bool twoFingers_ = false;
  float lastSpan_ = 0;
  float lastAngle_ = 0;
};

}  // namespace builder
