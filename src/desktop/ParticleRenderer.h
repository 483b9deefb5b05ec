#pragma once
// Draws the particle simulation as camera-facing sprites: soft discs for
// flames and smoke, streaks for rain, spinning flakes for confetti. Fogged
// like the meshes; blended ones back to front, then the additive ones.

#include <cstddef>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "desktop/ParticleSimulator.h"

namespace engine {
class Engine;
}

namespace desktop {

class GlProgram;

class ParticleRenderer {
public:
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    glm::vec3 cameraRight{1.0f, 0.0f, 0.0f};
    glm::vec3 cameraUp{0.0f, 1.0f, 0.0f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogDensity = 0.0f;
    int quality = 3;
  };

  ParticleRenderer();
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  /// Steps the simulation by the frame's game time, then draws it. Expects
  /// depth testing on, depth writes off.
  void render(engine::Engine& engine, const View& view);
  std::size_t lastCount() const { return lastCount_; }

private:
  std::unique_ptr<GlProgram> program_;
  ParticleSimulator simulator_;
  unsigned vao_ = 0, vbo_ = 0;
  std::size_t lastCount_ = 0;
};

}  // namespace desktop
