#pragma once
// What the ghost car looks like: the player's own car, its body and wheels
// as they are this frame, carried over to each visible ghost's pose and
// drawn see-through in a pale tint. The scene renderer draws the parts after
// the transparent pass, depth first so that only the ghost's outer skin
// shows.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Engine;
class MeshRenderer;
}  // namespace engine

namespace desktop {

class GhostPainter {
public:
  struct Part {
    const engine::MeshRenderer* renderer = nullptr;
    glm::mat4 model{1.0f};
  };
  /// Colour a ghost's parts are drawn in (alpha is its opacity).
  static constexpr glm::vec4 kTint{0.7f, 0.92f, 1.0f, 0.45f};

  /// The parts of the ghost to draw this frame; none when there is no
  /// ghost shown or no car to copy.
  static std::vector<Part> parts(engine::Engine& engine);
};

}  // namespace desktop
