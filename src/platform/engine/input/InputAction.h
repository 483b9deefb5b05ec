#pragma once
// One timed action of an input script (see InputScript).

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/input/Key.h"

namespace engine {

struct InputAction {
  enum class Kind { Click, Hold, Release, ButtonDown, ButtonUp, Back, Touch, Drag, Lift, Tilt, Quit };

  double time = 0.0;   ///< real seconds after the script started
  Kind kind = Kind::Quit;
  std::string name;    ///< Click: object name; ButtonDown/Up: button name
  Key key = Key::Space;              ///< Hold, Release
  int fingerId = 0;                  ///< Touch, Drag, Lift
  glm::vec2 position{0.0f};          ///< Touch, Drag: screen pixels, origin bottom-left
  glm::vec3 tilt{0.0f};              ///< Tilt
  int line = 0;                      ///< where it was written, for messages
};

}  // namespace engine
