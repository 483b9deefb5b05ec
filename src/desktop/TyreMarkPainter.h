#pragma once
// Draws the scene's tyre marks (engine::TyreMarks) on the ground they were
// laid on: dark, see-through strips that fade out with their age, fogged
// like the meshes. Their vertices go to the GPU only when marks were laid
// or wiped, and only the quads laid since (a full ring is some 240 KB);
// fading is worked out on the GPU from each mark's age, so a frame with no
// new marks uploads nothing. One draw, or none without marks.
// Needs a current GL context.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class TyreMarks;
}

namespace desktop {

class GlProgram;

class TyreMarkPainter {
public:
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    bool fog = false;
    glm::vec3 fogColor{0.5f};
    float fogDensity = 0.0f;
  };

  TyreMarkPainter();
  ~TyreMarkPainter();
  TyreMarkPainter(const TyreMarkPainter&) = delete;
  TyreMarkPainter& operator=(const TyreMarkPainter&) = delete;

  /// Expects depth testing on, depth writes off and alpha blending on.
  /// Returns the draws made (0 or 1).
  std::size_t render(engine::Engine& engine, const View& view);

private:
  /// The ring as the GPU holds it, slot for slot. Two of them, used in turn,
  /// so that an update never waits for the last frame's draw to finish
  /// reading the buffer it changes.
  struct Copy {
    unsigned vao = 0, vbo = 0;
    bool filled = false;          ///< holds the ring as of `version`
    std::uint64_t version = 0;
    std::uint64_t wipes = 0;
  };
  /// Brings `copy` up to `marks`.
  static void update(Copy& copy, const engine::TyreMarks& marks);

  std::unique_ptr<GlProgram> program_;
  Copy copies_[2];
  std::size_t turn_ = 0;
};

}  // namespace desktop
