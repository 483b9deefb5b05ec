#pragma once
// An axis-aligned rectangle in canvas units: origin at the bottom-left of the
// canvas, y up.

#include <glm/vec2.hpp>

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f;            ///< bottom-left corner
  float width = 0.0f, height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges included.
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
