#include "desktop/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/Frustum.h"
#include "desktop/GhostModel.h"
#include "desktop/GhostPainter.h"
#include "desktop/GlProgram.h"
#include "desktop/GpuMesh.h"
#include "desktop/InstanceBuffer.h"
#include "desktop/MeshBuilder.h"
#include "desktop/MeshCache.h"
#include "desktop/ParticleRenderer.h"
#include "desktop/RenderBounds.h"
#include "desktop/TextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/render/RenderSettings.h"

namespace desktop {
namespace {

// A soft shoulder above 0.8: sunlit faces and the sun's glow roll off
// towards white instead of clipping flat, and everything darker keeps the
// colour its level was made with.
constexpr const char* kToneMap = R"(
vec3 toneMap(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}
)";

constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aPaint;
layout(location = 5) in mat4 aModel;
layout(location = 9) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out float vPaint;
out vec4 vShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
  vPaint = aPaint;
  vShadow = uShadowMatrix * world;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec3 vColor;
in float vPaint;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;
uniform int uShadowTaps;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform vec4 uColor;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;

float shadowAt(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
  p.z -= uShadowBias * (1.0 + 4.0 * slope);
  // Each lookup's linear-filtered compare blends the four nearest texels;
  // four of them round the point soften an edge over some four texels
  // instead of one step.
  float lit;
  if (uShadowTaps > 1) {
    // Two opposite lookups first; only where they disagree, on an edge,
    // two more: inside a shadow or out in the sun, two are enough.
    vec2 t = vec2(uShadowTexel);
    lit = texture(uShadowMap, p + vec3(vec2(-1.2, -0.4) * t, 0.0)) + texture(uShadowMap, p + vec3(vec2(1.2, 0.4) * t, 0.0));
    if (lit > 0.001 && lit < 1.999) {
      lit += texture(uShadowMap, p + vec3(vec2(0.4, -1.2) * t, 0.0)) + texture(uShadowMap, p + vec3(vec2(-0.4, 1.2) * t, 0.0));
      lit *= 0.25;
    } else {
      lit *= 0.5;
    }
  } else {
    lit = texture(uShadowMap, p);
  }
  // Fade out towards the map's edges, where the shadows would otherwise end
  // in a line.
  float edge = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
  return mix(1.0, lit, smoothstep(0.0, 0.08, edge));
}

void main() {
  vec3 n = normalize(vNormal);
  vec4 paint = uColor * texture(uTexture, vUv);
  vec3 base = mix(vColor, paint.rgb * vColor, vPaint);
  float alpha = mix(1.0, paint.a, vPaint);
#ifdef CUTOUT
  // Only cut-out materials discard: a shader that can discard loses the
  // early depth test, which a software GL leans on.
  if (alpha < 0.5) discard;
#endif
  float up = n.y;
  vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  // A face turned from the sun is in its own shadow: no lookup needed.
  vec3 color = base * (ambient + uLightColor * (diffuse > 0.0 ? diffuse * shadowAt(n) : 0.0));
  if (uFog != 0) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, exp(-d * d));
  }
  outColor = vec4(toneMap(color), alpha);
}
)";

constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 aModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0); }
)";

constexpr const char* kDepthFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The sky dome, centred on the camera and pinned to the far plane
// (z = w), drawn after the opaque meshes so that only the sky that shows
// is shaded. Everything per pixel is one texture lookup and two blends.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec2 vUv;
out vec2 vMix;
out vec3 vDirection;
void main() {
  vUv = aUv * uUvScale + uUvOffset;
  vMix = aColor.xy;
  vDirection = aPosition;
  vec4 p = uViewProjection * vec4(uCameraPosition + aPosition * 10.0, 1.0);
  gl_Position = p.xyww;
}
)";

constexpr const char* kSkyFragment = R"(
in vec2 vUv;
in vec2 vMix;
in vec3 vDirection;
uniform vec4 uSkyColor;
uniform sampler2D uTexture;
uniform sampler2D uClouds;
uniform vec3 uHorizonColor;
uniform vec3 uBelowColor;
uniform float uHaze;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;
uniform float uCloudCover;
uniform vec2 uCloudOffset;
out vec4 outColor;
void main() {
  vec3 d = normalize(vDirection);
  // The full-size image only: the dome's thin rings near the horizon would
  // pick small mip levels that average the whole sky into grey.
  vec3 sky = (uSkyColor * textureLod(uTexture, vUv, 0.0)).rgb;
  float toSun = max(dot(d, uSunDirection), 0.0);
  float cloud = 0.0;
  if (uCloudCover > 0.0 && d.y > 0.0) {
    // A flat layer overhead: its noise seen through the dome, thinning
    // out towards the horizon where it would only shimmer.
    vec2 p = d.xz / (d.y + 0.12) * 0.22 + uCloudOffset;
    float n = texture(uClouds, p).r;
    float from = 0.66 - 0.3 * uCloudCover;
    cloud = smoothstep(from, from + 0.22, n) * smoothstep(0.02, 0.2, d.y);
    float s2 = toSun * toSun;
    vec3 lit = mix(sky * 0.5 + vec3(0.45), uSunColor, 0.3) * (1.0 + 0.35 * s2 * s2 * s2);
    lit *= 1.0 - 0.22 * smoothstep(from + 0.15, from + 0.4, n);
    sky = mix(sky, lit, cloud * 0.92);
  }
  // The sun's disc behind the clouds, and its glow.
  sky += uSunColor * (smoothstep(0.9993, 0.9996, toSun) * 2.0 * (1.0 - cloud));
  vec3 color = mix(uHorizonColor, sky, mix(1.0, vMix.x, uHaze));
  // Powers by squaring: cheaper than pow() for a software GL.
  float s4 = toSun * toSun;
  s4 *= s4;
  float s8 = s4 * s4, s16 = s8 * s8, s128 = s16 * s16;
  s128 *= s128;
  s128 *= s128;
  color += uSunColor * (0.22 * s8 * s4 + 0.12 * s128);
  // Below the horizon: the fog's colour, or else the sky's own horizon.
  outColor = vec4(toneMap(mix(color, uBelowColor, vMix.y * uHaze)), 1.0);
}
)";

glm::vec3 rgb(const engine::Color& c) { return {c.r, c.g, c.b}; }

/// How long a frame waits for textures still being painted.
constexpr std::chrono::milliseconds kTextureWait{10};

/// The two looks the quality level picks between: low for slow devices
/// (levels 0 and 1), high otherwise. Both keep one 1024 map (a finer one
/// costs a software GL its fill and the window's memory budget); high
/// spreads it further out and softens its edges with four lookups a pixel.
struct ShadowLook {
  int size;      ///< texels a side
  float radius;  ///< half the side of the square it covers, metres
  int taps;      ///< lookups a pixel
};
ShadowLook shadowLookFor(int quality) {
  if (quality <= 1) return {1024, 32.0f, 1};
  return {1024, 40.0f, 4};
}
int shadowSizeFor(int quality) { return shadowLookFor(quality).size; }

// The shadow camera's depth range in metres, and how far in front of a
// surface its own shadow must lie before it counts.
constexpr float kShadowNear = 1.0f;
constexpr float kShadowFar = 400.0f;
constexpr float kShadowBiasMetres = 0.04f;


}  // namespace

struct SceneRenderer::Frame {
  glm::ivec2 viewport{0};
  glm::mat4 view{1.0f}, projection{1.0f}, viewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  engine::Light* light = nullptr;
  glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};
  glm::vec3 lightColor{0.0f};
  bool shadows = false;
  int shadowTaps = 1;
  glm::mat4 shadowMatrix{1.0f};
  struct Drawable {
    engine::MeshRenderer* renderer;
    const RenderBounds::Placed* placed;
  };
  std::vector<Drawable> drawables;
};

SceneRenderer::SceneRenderer()
    : lit_(std::make_unique<GlProgram>("lit", kLitVertex, std::string(kToneMap) + kLitFragment)),
      cutout_(std::make_unique<GlProgram>("lit cut-out", kLitVertex,
                                          std::string("#define CUTOUT\n") + kToneMap + kLitFragment)),
      depth_(std::make_unique<GlProgram>("depth", kDepthVertex, kDepthFragment)),
      sky_(std::make_unique<GlProgram>("sky", kSkyVertex, std::string(kToneMap) + kSkyFragment)),
      meshes_(std::make_unique<MeshCache>()),
      ghostModel_(std::make_unique<GhostModel>()),
      textures_(std::make_unique<TextureCache>()),
      particles_(std::make_unique<ParticleRenderer>()),
      bounds_(std::make_unique<RenderBounds>()),
      shadowInstances_(std::make_unique<InstanceBuffer>()),
      opaqueInstances_(std::make_unique<InstanceBuffer>()),
      clearInstances_(std::make_unique<InstanceBuffer>()),
      warmUpInstance_(std::make_unique<InstanceBuffer>()),
      ghostInstances_(std::make_unique<InstanceBuffer>()),
      skyDome_(std::make_unique<GpuMesh>(MeshBuilder::skyDome())),
      cloudTexture_(std::make_shared<engine::Texture>()) {
  // Plain fractal noise, black to white: the sky shader cuts its clouds out
  // of it at the scene's cover.
  cloudTexture_->name = "SkyClouds";
  cloudTexture_->pattern = "noise";
  cloudTexture_->colorA = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  cloudTexture_->colorB = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

SceneRenderer::~SceneRenderer() {
  if (targetFbo_) {
    glDeleteFramebuffers(1, &targetFbo_);
    glDeleteRenderbuffers(1, &targetColor_);
    glDeleteRenderbuffers(1, &targetDepth_);
  }
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

void SceneRenderer::warmUp(int quality) {
  // A small texture made as every level texture is (mipmapped, repeating),
  // so that the sampler state matches theirs.
  auto sample = std::make_shared<engine::Texture>();
  sample->width = sample->height = 4;
  const unsigned texture = textures_->get(sample);
  textures_->settle(TextureCache::Deadline::max());
  const glm::mat4 identity(1.0f);
  // Drawn as every mesh is, instanced: the vertex fetch is part of the
  // state a software GL compiles for.
  warmUpInstance_->upload({InstanceRecord{}});

  ensureShadowMap(shadowSizeFor(quality));
  if (shadowSize_ > 0) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    depth_->use();
    depth_->set("uViewProjection", identity);
    skyDome_->drawInstanced(*warmUpInstance_, 0, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSize_ > 0 ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  const auto drawLit = [&](const GlProgram& program) {
    program.use();
    program.set("uTexture", 0);
    program.set("uShadowMap", 1);
    program.set("uShadows", shadowSize_ > 0 ? 1 : 0);
    program.set("uViewProjection", identity);
    skyDome_->drawInstanced(*warmUpInstance_, 0, 1);
  };
  // Opaque and cut-out pieces, the sky, then see-through pieces blended.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  drawLit(*lit_);
  drawLit(*cutout_);
  sky_->use();
  sky_->set("uTexture", 0);
  // The clouds come from a second repeating, mipmapped texture, as in a
  // level's frame: the sampler state is part of what gets compiled.
  sky_->set("uClouds", 1);
  sky_->set("uCloudCover", 0.5f);
  sky_->set("uViewProjection", identity);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, texture);
  glActiveTexture(GL_TEXTURE0);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyDome_->draw();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowSize_ > 0 ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  drawLit(*lit_);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glFinish();
}

void SceneRenderer::ensureShadowMap(int size) {
  if (size == shadowSize_) return;
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  shadowFbo_ = shadowTexture_ = 0;
  shadowSize_ = size;
  if (size == 0) return;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::ensureTarget(glm::ivec2 size) {
  if (size == targetSize_ && targetFbo_) return;
  if (!targetFbo_) {
    glGenFramebuffers(1, &targetFbo_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  targetSize_ = size;
  glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, targetFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::render(engine::Engine& engine, glm::ivec2 viewport, float scale) {
  stats_ = {};
  scale = std::clamp(scale, 0.25f, 1.0f);
  const glm::ivec2 scaled = glm::max(glm::ivec2(glm::vec2(viewport) * scale + 0.5f), glm::ivec2(1));
  if (scale > 0.999f || scaled == viewport) {
    renderScene(engine, viewport, 0);
    return;
  }
  ensureTarget(scaled);
  renderScene(engine, scaled, targetFbo_);
  stats_.scale = scale;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targetFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, scaled.x, scaled.y, 0, 0, viewport.x, viewport.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, viewport.x, viewport.y);
}

void SceneRenderer::renderScene(engine::Engine& engine, glm::ivec2 viewport, unsigned framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, viewport.x, viewport.y);
  engine::Camera* camera = engine::Camera::active(cameras_.in(engine));
  if (!camera) {
    // Nothing looks at the scene: a menu made only of UI, or a scene loading.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  auto& settings = engine.service<engine::RenderSettings>();
  const int quality = engine.service<engine::QualitySettings>().qualityLevel();

  Frame f;
  f.viewport = viewport;
  f.view = camera->viewMatrix();
  f.projection = camera->projectionMatrix(static_cast<float>(viewport.x) / static_cast<float>(std::max(viewport.y, 1)));
  f.viewProjection = f.projection * f.view;
  f.cameraPosition = camera->transform().position();
  for (engine::Light* l : lights_.in(engine)) {
    if (!l->isActiveAndEnabled() || l->type != engine::Light::Type::Directional) continue;
    if (!f.light || l->intensity > f.light->intensity) f.light = l;
  }
  if (f.light) {
    f.lightDirection = glm::normalize(f.light->transform().forward());
    f.lightColor = rgb(f.light->color) * std::clamp(f.light->intensity, 0.0f, 8.0f);
  }
  std::vector<const std::shared_ptr<engine::Texture>*> textures;
  for (engine::MeshRenderer* r : renderers_.in(engine)) {
    if (!r->isActiveAndEnabled()) continue;
    f.drawables.push_back({r, &bounds_->of(*r, meshes_->get(r->mesh).bounds())});
    if (r->material) textures.push_back(&r->material->mainTexture);
  }
  bounds_->endFrame();
  if (settings.skybox) {
    textures.push_back(&settings.skybox->mainTexture);
    textures.push_back(&cloudTexture_);
  }
  // Materials are shared: a level's thousands of pieces hold a few dozen.
  const auto byTexture = [](const auto* a, const auto* b) { return a->get() < b->get(); };
  std::sort(textures.begin(), textures.end(), byTexture);
  textures.erase(std::unique(textures.begin(), textures.end(), [](const auto* a, const auto* b) { return a->get() == b->get(); }),
                 textures.end());
  // A new scene's textures are painted side by side; the frame waits a
  // little for them, then shows what is not done yet in its average colour.
  textures_->prepare(textures);
  if (textures_->pending() > 0) {
    textures_->settle(waitForTextures_ ? TextureCache::Deadline::max()
                                       : std::chrono::steady_clock::now() + kTextureWait);
  }

  ensureShadowMap(f.light && f.light->castShadows ? shadowSizeFor(quality) : 0);
  if (shadowSize_ > 0) drawShadows(engine, f);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, viewport.x, viewport.y);
  const engine::Color clear = camera->backgroundColor;
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The camera's view mirrors z (the world is left-handed), so the outward
  // faces of our meshes reach the screen clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  drawMeshes(engine, f, false);
  if (settings.skybox) drawSky(engine, f);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawMeshes(engine, f, true);
  drawGhost(engine, f);

  ParticleRenderer::View pv;
  pv.viewProjection = f.viewProjection;
  pv.cameraPosition = f.cameraPosition;
  pv.cameraRight = camera->transform().right();
  pv.cameraUp = camera->transform().up();
  pv.fog = settings.fog;
  pv.fogColor = rgb(settings.fogColor);
  pv.fogDensity = settings.fogDensity;
  pv.quality = quality;
  particles_->render(engine, pv);
  stats_.particles = particles_->lastCount();

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);

  meshes_->endFrame();
  // Free the copies of textures nobody holds, now and then.
  if (--collectCountdown_ <= 0) {
    textures_->collect();
    collectCountdown_ = 300;
  }
}

void SceneRenderer::drawShadows(engine::Engine& engine, Frame& f) {
  const int quality = engine.service<engine::QualitySettings>().qualityLevel();
  const ShadowLook look = shadowLookFor(quality);
  const float radius = look.radius;
  const glm::vec3 l = f.lightDirection;
  glm::vec3 forward = glm::vec3(glm::inverse(f.view) * glm::vec4(0, 0, -1, 0));
  forward.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  glm::vec3 centre = f.cameraPosition + forward * radius * 0.6f;
  const glm::vec3 up = std::abs(l.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(centre - l * (kShadowFar * 0.5f), centre, up);
  // Move the centre by whole texels in light space, so that the shadows'
  // edges do not crawl while the camera moves.
  const float texel = 2.0f * radius / static_cast<float>(shadowSize_);
  glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
  const glm::vec2 snap = glm::vec2(std::floor(c.x / texel), std::floor(c.y / texel)) * texel - glm::vec2(c.x, c.y);
  lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView;
  const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, kShadowNear, kShadowFar);
  const glm::mat4 lightViewProjection = lightProjection * lightView;
  const glm::mat4 bias(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);
  f.shadowMatrix = bias * lightViewProjection;
  f.shadows = true;
  f.shadowTaps = look.taps;
  stats_.shadows = true;

  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_->use();
  depth_->set("uViewProjection", lightViewProjection);
  // What lies outside the shadow map's box is clipped from it anyway. Depth
  // needs no material: every copy of a mesh is one draw.
  const Frustum lightBox(lightViewProjection);
  std::vector<std::pair<const GpuMesh*, const RenderBounds::Placed*>> casters;
  for (const Frame::Drawable& d : f.drawables) {
    const engine::MeshRenderer* r = d.renderer;
    if (!r->castShadows) continue;
    if (r->mesh.kind == engine::Mesh::Kind::Plane) continue;  // the ground receives, it does not cast
    if (r->material && r->material->color.a < 0.99f) continue;
    if (!lightBox.sees(d.placed->world)) continue;
    casters.emplace_back(&meshes_->get(r->mesh), d.placed);
  }
  std::stable_sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<InstanceRecord> records;
  records.reserve(casters.size());
  for (const auto& [mesh, placed] : casters) records.push_back({placed->model, glm::mat3(1.0f)});
  shadowInstances_->upload(records);
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i + 1;
    while (j < casters.size() && casters[j].first == casters[i].first) ++j;
    casters[i].first->drawInstanced(*shadowInstances_, i, j - i);
    ++stats_.drawCalls;
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

namespace {

/// A texture that may hold see-through pixels needs the cut-out shader.
bool cutsOut(const engine::Material* m) {
  return m && m->mainTexture && (m->mainTexture->colorA.a < 0.99f || m->mainTexture->colorB.a < 0.99f);
}

}  // namespace

void SceneRenderer::useLit(const GlProgram& program, engine::Engine& engine, const Frame& f) {
  auto& settings = engine.service<engine::RenderSettings>();
  program.use();
  program.set("uViewProjection", f.viewProjection);
  program.set("uShadowMatrix", f.shadowMatrix);
  program.set("uShadows", f.shadows ? 1 : 0);
  program.set("uShadowTaps", f.shadowTaps);
  program.set("uShadowTexel", shadowSize_ > 0 ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);
  program.set("uShadowBias", kShadowBiasMetres / (kShadowFar - kShadowNear));
  program.set("uLightDirection", f.lightDirection);
  program.set("uLightColor", f.lightColor);
  program.set("uAmbientSky", rgb(settings.ambientSkyColor));
  program.set("uAmbientEquator", rgb(settings.ambientEquatorColor));
  program.set("uAmbientGround", rgb(settings.ambientGroundColor));
  program.set("uCameraPosition", f.cameraPosition);
  program.set("uFog", settings.fog ? 1 : 0);
  program.set("uFogColor", rgb(settings.fogColor));
  program.set("uFogDensity", std::max(settings.fogDensity, 0.0f));
  program.set("uTexture", 0);
  program.set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::drawMeshes(engine::Engine& engine, const Frame& f, bool transparent) {
  struct Item {
    float order;
    const Frame::Drawable* drawable;
    const GpuMesh* mesh;
  };
  /// Copies of one mesh with one material, drawn as one.
  struct Group {
    float order;
    bool cutout;
    const engine::Material* material;
    std::vector<Item> items;
  };
  const Frustum view(f.viewProjection);
  std::vector<Group> groups;
  std::map<std::pair<const GpuMesh*, const engine::Material*>, std::size_t> groupOf;
  for (const Frame::Drawable& drawable : f.drawables) {
    const engine::MeshRenderer* r = drawable.renderer;
    const bool clear = r->material && r->material->color.a < 0.99f;
    if (clear != transparent) continue;
    if (!view.sees(drawable.placed->world)) {
      ++stats_.culled;
      continue;
    }
    float d = glm::length(glm::vec3(drawable.placed->model[3]) - f.cameraPosition);
    // Ground planes are the backdrop: drawn last, they shade only what shows.
    if (!transparent && (r->mesh.kind == engine::Mesh::Kind::Plane || r->backdrop)) d += 1e6f;
    const GpuMesh* mesh = &meshes_->get(r->mesh);
    const Item item{d, &drawable, mesh};
    // See-through pieces are blended one by one, back to front.
    if (transparent) {
      groups.push_back({d, false, r->material.get(), {item}});
      continue;
    }
    const auto [it, added] = groupOf.try_emplace({mesh, r->material.get()}, groups.size());
    if (added) groups.push_back({d, cutsOut(r->material.get()), r->material.get(), {}});
    Group& g = groups[it->second];
    g.order = std::min(g.order, d);
    g.items.push_back(item);
  }
  if (groups.empty()) return;
  // Transparent ones back to front; opaque ones front to back by their
  // nearest copy (and each group's copies so), so that hidden pixels are
  // not shaded twice; cut-outs after the rest.
  for (Group& g : groups) {
    std::sort(g.items.begin(), g.items.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
  }
  std::sort(groups.begin(), groups.end(), [transparent](const Group& a, const Group& b) {
    if (a.cutout != b.cutout) return b.cutout;
    return transparent ? a.order > b.order : a.order < b.order;
  });
  std::vector<InstanceRecord> records;
  for (const Group& g : groups) {
    for (const Item& item : g.items) {
      const glm::mat4& model = item.drawable->placed->model;
      records.push_back({model, glm::inverseTranspose(glm::mat3(model))});
    }
  }
  InstanceBuffer& instances = transparent ? *clearInstances_ : *opaqueInstances_;
  instances.upload(records);

  static const engine::Material kDefault{"Default", engine::Color(0.7f, 0.7f, 0.7f, 1.0f), nullptr, {0, 0}, {1, 1}};
  const GlProgram* current = nullptr;
  std::size_t first = 0;
  for (const Group& g : groups) {
    const GlProgram& program = g.cutout ? *cutout_ : *lit_;
    if (&program != current) {
      useLit(program, engine, f);
      current = &program;
    }
    const engine::Material& m = g.material ? *g.material : kDefault;
    program.set("uColor", m.color.toVec4());
    program.set("uUvScale", m.mainTextureScale);
    program.set("uUvOffset", m.mainTextureOffset);
    glBindTexture(GL_TEXTURE_2D, textures_->get(m.mainTexture));
    const GpuMesh& mesh = *g.items.front().mesh;
    mesh.drawInstanced(instances, first, g.items.size());
    first += g.items.size();
    ++stats_.drawCalls;
    stats_.triangles += mesh.triangleCount() * g.items.size();
  }
}

void SceneRenderer::drawGhost(engine::Engine& engine, const Frame& f) {
  const std::vector<GhostPainter::Part> parts = GhostPainter::parts(engine);
  if (parts.empty()) return;
  const std::vector<GhostModel::Piece>& pieces = ghostModel_->pieces(parts, *meshes_);
  // The lit program places what it draws from the instance records: one
  // record for each of the replay car's parts, then one for each of the
  // ghost's pieces.
  std::vector<InstanceRecord> records;
  for (const GhostPainter::Part& part : parts) {
    if (part.opaque) records.push_back({part.model, glm::inverseTranspose(glm::mat3(part.model))});
  }
  const std::size_t firstPiece = records.size();
  for (const GhostModel::Piece& piece : pieces) records.push_back({piece.model, glm::inverseTranspose(glm::mat3(piece.model))});
  if (records.empty()) return;
  ghostInstances_->upload(records);
  useLit(*lit_, engine, f);
  glDepthMask(GL_TRUE);
  // The replay's car, in its own colours, part by part.
  std::size_t record = 0;
  for (const GhostPainter::Part& part : parts) {
    if (!part.opaque) continue;
    const engine::Material* m = part.renderer->material.get();
    lit_->set("uColor", m ? m->color.toVec4() : glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    lit_->set("uUvScale", m ? m->mainTextureScale : glm::vec2(1.0f));
    lit_->set("uUvOffset", m ? m->mainTextureOffset : glm::vec2(0.0f));
    glBindTexture(GL_TEXTURE_2D, textures_->get(m ? m->mainTexture : nullptr));
    const GpuMesh& mesh = meshes_->get(part.renderer->mesh);
    mesh.drawInstanced(*ghostInstances_, record++, 1);
    ++stats_.drawCalls;
    stats_.triangles += mesh.triangleCount();
  }
  if (!pieces.empty()) {
    // The ghost, in one tint: depth first, then the colour where that depth
    // is: one see-through skin, not every inner face of the car laid over
    // the others.
    lit_->set("uColor", GhostPainter::kTint);
    lit_->set("uUvScale", glm::vec2(1.0f));
    lit_->set("uUvOffset", glm::vec2(0.0f));
    glBindTexture(GL_TEXTURE_2D, textures_->get(nullptr));
    const auto draw = [&](bool colour) {
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].mesh->drawInstanced(*ghostInstances_, firstPiece + i, 1);
        ++stats_.drawCalls;
        if (!colour) continue;
        stats_.triangles += pieces[i].mesh->triangleCount();
        ++stats_.ghostParts;
      }
    };
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_EQUAL);
    draw(true);
    glDepthFunc(GL_LEQUAL);
  }
  glDepthMask(GL_FALSE);
}

void SceneRenderer::drawSky(engine::Engine& engine, const Frame& f) {
  auto& settings = engine.service<engine::RenderSettings>();
  const engine::Material& m = *settings.skybox;
  sky_->use();
  sky_->set("uViewProjection", f.viewProjection);
  sky_->set("uCameraPosition", f.cameraPosition);
  sky_->set("uSkyColor", m.color.toVec4());
  sky_->set("uUvScale", m.mainTextureScale);
  sky_->set("uUvOffset", m.mainTextureOffset);
  sky_->set("uTexture", 0);
  // With fog the sky fades into it at the horizon, as the ground does.
  sky_->set("uHaze", settings.fog ? 1.0f : 0.0f);
  sky_->set("uHorizonColor", rgb(settings.fogColor));
  sky_->set("uBelowColor", rgb(settings.fogColor));
  sky_->set("uSunDirection", -f.lightDirection);
  sky_->set("uSunColor", f.light ? f.lightColor : glm::vec3(0.0f));
  sky_->set("uCloudCover", std::clamp(settings.cloudCover, 0.0f, 1.0f));
  // The clouds drift with the game's clock, so they stand still behind a
  // frozen screen.
  const float t = static_cast<float>(std::fmod(engine.time().time(), 10000.0));
  sky_->set("uCloudOffset", glm::vec2(t * 0.0035f, t * 0.0012f));
  sky_->set("uClouds", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_->get(cloudTexture_));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_->get(m.mainTexture));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyDome_->draw();
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  ++stats_.drawCalls;
}

}  // namespace desktop
