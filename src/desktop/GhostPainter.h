#pragma once
// The cars drawn from recorded poses: the ghost of the best run and the car
// of a replay watched from the results. Each is the player's own car model,
// its body and wheels as they are this frame, carried over to the recorded
// pose: the replay's car in its own colours, the ghost see-through in a pale
// tint (lit by the sun and the sky, receiving no shadows). The scene
// renderer draws the parts after the transparent pass, the ghost depth
// first so that only its outer skin shows.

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
    /// From the car's place to the recorded one: `model` is this times the
    /// part's own world matrix.
    glm::mat4 carry{1.0f};
    bool opaque = false;  ///< the replay's car; else the ghost
  };
  /// Colour a ghost's parts are drawn in (alpha is its opacity).
  static constexpr glm::vec4 kTint{0.7f, 0.92f, 1.0f, 0.45f};

  /// The parts to draw this frame, the opaque ones first; none when no
  /// ghost or replay is shown, or there is no car to copy.
  static std::vector<Part> parts(engine::Engine& engine);
};

}  // namespace desktop
