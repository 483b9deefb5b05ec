#pragma once
// Draws the active scene from the active camera: the sky from the render
// settings' sky box (its texture wraps round the horizon, its top row at
// the horizon and its bottom row at the zenith, so a "gradient" texture
// from the horizon's colour to the zenith's is a sky; its offset scrolls
// it; near the horizon it fades into the fog colour), with the sun's disc
// and glow where the light comes from and drifting clouds at the
// settings' cover, every mesh renderer with its material lit by one
// directional light and the three ambient colours (a hemisphere light),
// soft-edged shadows from that light (two cascades, sharp near the camera
// and coarse far out; one cheaper map at quality level 1, none at level 0),
// exponential squared fog, the tyre marks on the ground, then the particle
// systems; bright colours roll off towards white rather than clip. Only what can show is drawn: a
// mesh whose box lies outside the camera's view (or, for the shadow pass,
// outside the shadow map's box) costs no draw. Opaque pieces marked
// batchable are drawn merged, a mesh per material per cell of the ground
// (StaticBatcher); `culled` still counts the pieces left out. A copy only a
// few pixels tall is drawn with its mesh's coarse stand-in
// (MeshCache::coarse). The ghost car is lit without shadows, and not drawn
// at all out of view. Needs a current GL context.

#include <cstddef>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "desktop/FoundComponents.h"

namespace engine {
class Engine;
class Camera;
class Light;
class MeshRenderer;
struct Texture;
}

namespace desktop {

class GlProgram;
class GpuMesh;
class GhostModel;
class MeshCache;
class TextureCache;
class ParticleRenderer;
class TyreMarkPainter;
class RenderBounds;
class InstanceBuffer;
class ShadowMap;
class StaticBatcher;
class RasterBacklog;

class SceneRenderer {
public:
  struct Stats {
    std::size_t drawCalls = 0;
    std::size_t triangles = 0;
    std::size_t culled = 0;  ///< meshes left out of the camera's pass, unseen
    std::size_t particles = 0;
    std::size_t ghostParts = 0;  ///< pieces of the ghost car drawn (merged parts)
    bool shadows = false;
    float scale = 1.0f;  ///< of the window's resolution the scene was drawn at
  };

  /// Throws std::runtime_error when a shader does not build.
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Renders into the default framebuffer of `viewport` pixels; below a
  /// `scale` of 1 the scene is drawn smaller offscreen and stretched up.
  void render(engine::Engine& engine, glm::ivec2 viewport, float scale = 1.0f);
  const Stats& stats() const { return stats_; }

  /// A software GL (llvmpipe) compiles a program's machine code for each
  /// pipeline state at the first draw in that state, ~100 ms for the passes
  /// of a level; this draws one tiny, hidden triangle in each state the
  /// frame uses at this quality level, so that the first frame of a level
  /// does not pay for it. Call once a frame has been shown (it leaves the
  /// default framebuffer's contents undefined until the next render).
  void warmUp(int quality);

  /// When set, a frame waits for every texture to be painted instead of
  /// showing a new one in its average colour for a frame or two: for
  /// screenshots, which must come out the same every time.
  void setWaitForTextures(bool wait) { waitForTextures_ = wait; }

  /// The level's standing pieces as merged for drawing.
  const StaticBatcher& batcher() const { return *batcher_; }
  const MeshCache& meshes() const { return *meshes_; }
  /// How the software GL's queue of triangles is kept short.
  const RasterBacklog& backlog() const { return *backlog_; }

private:
  struct Frame;
  void drawShadows(engine::Engine& engine, Frame& f);
  /// Draws what casts a shadow into one map, seen through `lightBox`; with
  /// a `minSize`, only casters at least that many metres across.
  void drawCasters(const Frame& f, const glm::mat4& lightBox, unsigned framebuffer, int size, InstanceBuffer& instances,
                   float minSize);
  void drawMeshes(engine::Engine& engine, const Frame& f, bool transparent);
  void useLit(const GlProgram& program, engine::Engine& engine, const Frame& f);
  void drawSky(engine::Engine& engine, const Frame& f);
  void drawGhost(engine::Engine& engine, const Frame& f);
  void ensureShadowMap(int size);
  void renderScene(engine::Engine& engine, glm::ivec2 viewport, unsigned framebuffer);
  void ensureTarget(glm::ivec2 size);

  std::unique_ptr<GlProgram> lit_;
  std::unique_ptr<GlProgram> cutout_;
  std::unique_ptr<GlProgram> depth_;
  std::unique_ptr<GlProgram> ghost_, ghostDepth_;
  std::unique_ptr<GlProgram> sky_;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<GhostModel> ghostModel_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<ParticleRenderer> particles_;
  std::unique_ptr<TyreMarkPainter> tyreMarks_;
  std::unique_ptr<RenderBounds> bounds_;
  std::unique_ptr<StaticBatcher> batcher_;
  std::unique_ptr<RasterBacklog> backlog_;
  FoundComponents<engine::Camera> cameras_;
  FoundComponents<engine::Light> lights_;
  FoundComponents<engine::MeshRenderer> renderers_;
  /// One per pass, so that no pass overwrites placements a draw before it
  /// may still be reading.
  std::unique_ptr<InstanceBuffer> shadowInstances_, opaqueInstances_, clearInstances_, warmUpInstance_, ghostInstances_;
  std::unique_ptr<InstanceBuffer> farShadowInstances_;
  std::unique_ptr<ShadowMap> farShadowMap_;  ///< the far cascade, at the usual quality
  std::unique_ptr<GpuMesh> skyDome_;
  std::shared_ptr<engine::Texture> cloudTexture_;
  unsigned shadowFbo_ = 0, shadowTexture_ = 0;
  int shadowSize_ = 0;
  unsigned targetFbo_ = 0, targetColor_ = 0, targetDepth_ = 0;
  glm::ivec2 targetSize_{0};
  int collectCountdown_ = 0;
  bool waitForTextures_ = false;
  Stats stats_;
};

}  // namespace desktop
