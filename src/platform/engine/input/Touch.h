#pragma once
// One finger on the screen. Positions are screen pixels with the origin at
// the bottom-left corner, y up (the front end flips its window's y).

#include <glm/vec2.hpp>

namespace engine {

enum class TouchPhase {
  Began,       ///< touched down this frame
  Moved,       ///< moved this frame
  Stationary,  ///< down, and did not move this frame
  Ended,       ///< lifted this frame; gone the next
  Canceled,    ///< taken away by the system this frame; gone the next
};

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  ///< movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
