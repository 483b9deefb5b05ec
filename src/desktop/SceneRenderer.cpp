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
#include "desktop/RasterBacklog.h"
#include "desktop/RenderBounds.h"
#include "desktop/ShadowMap.h"
#include "desktop/StaticBatcher.h"
#include "desktop/TextureCache.h"
#include "desktop/TyreMarkPainter.h"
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
uniform mat4 uFarShadowMatrix;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec3 vColor;
out float vPaint;
out vec4 vShadow;
out vec4 vFarShadow;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vColor = aColor;
  vPaint = aPaint;
  vShadow = uShadowMatrix * world;
  vFarShadow = uFarShadowMatrix * world;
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
in vec4 vFarShadow;
uniform sampler2D uTexture;
uniform sampler2D uBlendTexture;
uniform int uBlend;
uniform float uBlendScale;
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uFarShadowMap;
uniform int uShadows;
uniform int uFarShadows;
uniform float uFarShadowBias;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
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
uniform float uClearCoat;
uniform float uEmission;
out vec4 outColor;

// How lit a point is by the far cascade: one lookup, fading out at its edges.
float farShadowAt(float slope) {
  // Past some 90 m the haze takes over: no lookup.
  float far = length(vWorld - uCameraPosition);
  if (far > 90.0) return 1.0;
  vec3 p = vFarShadow.xyz / vFarShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= uFarShadowBias * (1.0 + 4.0 * slope);
  float edge = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
  return mix(1.0, texture(uFarShadowMap, p), smoothstep(0.0, 0.08, edge) * (1.0 - smoothstep(70.0, 90.0, far)));
}

float shadowAt(vec3 n) {
  if (uShadows == 0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDirection), 0.0, 1.0);
  vec3 p = vShadow.xyz / vShadow.w;
  float edge = min(min(p.x, 1.0 - p.x), min(p.y, 1.0 - p.y));
  if (edge <= 0.0 || p.z >= 1.0) return uFarShadows != 0 ? farShadowAt(slope) : 1.0;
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
  // Towards the near map's edges its shadows hand over to the far
  // cascade's (or, with none, fade out), where they would otherwise end in a line.
  float fade = smoothstep(0.0, 0.08, edge);
  if (fade >= 1.0) return lit;
  return mix(uFarShadows != 0 ? farShadowAt(slope) : 1.0, lit, fade);
}

void main() {
  vec3 n = normalize(vNormal);
  vec4 paint = uColor * texture(uTexture, vUv);
  // Where the vertices ask for their own colour, a second surface shows
  // through it (a terrain's rock on its slopes, under its caps); it does
  // not drift with the main texture's offset (a moving sea).
  vec3 own = vColor;
  if (uBlend != 0 && vPaint < 0.999) {
    // Past some 90 m the blended surface is a haze of its average: no lookup.
    float far = smoothstep(60.0, 90.0, length(vWorld - uCameraPosition));
    vec3 surface = vec3(0.81);
    if (far < 1.0) surface = mix(texture(uBlendTexture, (vUv - uUvOffset) / uUvScale * uBlendScale).rgb, surface, far);
    own *= surface;
  }
  vec3 base = mix(own, paint.rgb * vColor, vPaint);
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
  float sun = diffuse > 0.0 ? shadowAt(n) : 0.0;
  vec3 color = base * (ambient + uLightColor * (diffuse * sun));
  if (uClearCoat > 0.0) {
    // The lacquer: a tight highlight of the sun (powers by squaring, cheap
    // on a software GL) and the sky's light at grazing angles.
    vec3 toEye = normalize(uCameraPosition - vWorld);
    float spec = max(dot(n, normalize(toEye - uLightDirection)), 0.0);
    spec *= spec; spec *= spec; spec *= spec; spec *= spec; spec *= spec; spec *= spec;
    float grazing = 1.0 - max(dot(n, toEye), 0.0);
    float g2 = grazing * grazing;
    color += uClearCoat * (uLightColor * (spec * sun * 0.8) + uAmbientSky * (g2 * g2 * grazing * 0.6));
  }
  // A lamp shows its own colour in sun and shadow alike.
  color = mix(color, base, uEmission);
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

// The shadow framebuffer has no colour buffer, so this output goes nowhere; depth is what remains.
constexpr const char* kDepthFragment = R"(
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The ghost: the car's shape in one pale, see-through tint, lit by the sun
// and the sky but receiving no shadows (a ghost is light to look through).
// It is drawn twice, depth first and then colour where that depth is; the
// depth pass's program works out the place alone, in the same words and
// invariant, so that both reach exactly the same depths. Half the lit
// shader's vertex outputs, no shadow lookups, no textures.
constexpr const char* kGhostDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 5) in mat4 aModel;
uniform mat4 uViewProjection;
invariant gl_Position;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kGhostVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec3 aColor;
layout(location = 4) in float aPaint;
layout(location = 5) in mat4 aModel;
layout(location = 9) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vColor;
out float vPaint;
invariant gl_Position;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = aNormalMatrix * aNormal;
  vColor = aColor;
  vPaint = aPaint;
  gl_Position = uViewProjection * world;
}
)";

constexpr const char* kGhostFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vColor;
in float vPaint;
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
void main() {
  vec3 n = normalize(vNormal);
  // Where the vertices ask for it, the tint over the model's own colours.
  vec3 base = mix(vColor, uColor.rgb * vColor, vPaint);
  float alpha = mix(1.0, uColor.a, vPaint);
  float up = n.y;
  vec3 ambient = up >= 0.0 ? mix(uAmbientEquator, uAmbientSky, up) : mix(uAmbientEquator, uAmbientGround, -up);
  vec3 color = base * (ambient + uLightColor * max(dot(n, -uLightDirection), 0.0));
  if (uFog != 0) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, exp(-d * d));
  }
  outColor = vec4(toneMap(color), alpha);
}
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

/// The looks the quality level picks between: none at level 0, low at
/// level 1, high otherwise. Low keeps one 1024 map round the camera, one
/// lookup a pixel. High has two cascades: a 1024 map over a
/// small square ahead of the camera, so that near shadows (the car's own,
/// a fence's) are sharp and soft-edged with four lookups where a pixel is on
/// an edge, and a coarse 512 map over a wide one, one lookup a pixel, so
/// that far hills, towers and ramps still cast theirs. A finer near map
/// costs a software GL its fill and the window's memory budget.
struct ShadowLook {
  int size;         ///< texels a side
  float radius;     ///< half the side of the square it covers, metres
  int taps;         ///< lookups a pixel
  int farSize;      ///< texels a side of the far cascade; 0: none
  float farRadius;  ///< metres, its half side
};
ShadowLook shadowLookFor(int quality) {
  // Level 0 (phones with little memory) draws no shadows: the frame budget
  // of two slow cores is not met even without them.
  if (quality <= 0) return {0, 0.0f, 1, 0, 0.0f};
  if (quality <= 1) return {1024, 32.0f, 1, 0, 0.0f};
  return {1024, 30.0f, 4, 512, 110.0f};
}
int shadowSizeFor(int quality) { return shadowLookFor(quality).size; }

// The shadow camera's depth range in metres, and how far in front of a
// surface its own shadow must lie before it counts.
constexpr float kShadowNear = 1.0f;
constexpr float kShadowFar = 400.0f;
constexpr float kShadowBiasMetres = 0.04f;
/// The far cascade is drawn again once its square's centre has drifted this
/// share of its half side, or after this many frames.
constexpr float kFarCascadeDrift = 0.12f;
constexpr int kFarCascadeFrames = 30;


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
  bool farShadows = false;
  glm::mat4 farShadowMatrix{1.0f};
  float farShadowBias = 0.0f;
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
      ghost_(std::make_unique<GlProgram>("ghost", kGhostVertex, std::string(kToneMap) + kGhostFragment)),
      ghostDepth_(std::make_unique<GlProgram>("ghost depth", kGhostDepthVertex, kDepthFragment)),
      sky_(std::make_unique<GlProgram>("sky", kSkyVertex, std::string(kToneMap) + kSkyFragment)),
      meshes_(std::make_unique<MeshCache>()),
      ghostModel_(std::make_unique<GhostModel>()),
      textures_(std::make_unique<TextureCache>()),
      particles_(std::make_unique<ParticleRenderer>()),
      tyreMarks_(std::make_unique<TyreMarkPainter>()),
      bounds_(std::make_unique<RenderBounds>()),
      batcher_(std::make_unique<StaticBatcher>()),
      backlog_(std::make_unique<RasterBacklog>(RasterBacklog::isSoftwareRenderer())),
      shadowInstances_(std::make_unique<InstanceBuffer>()),
      opaqueInstances_(std::make_unique<InstanceBuffer>()),
      clearInstances_(std::make_unique<InstanceBuffer>()),
      warmUpInstance_(std::make_unique<InstanceBuffer>()),
      ghostInstances_(std::make_unique<InstanceBuffer>()),
      farShadowInstances_(std::make_unique<InstanceBuffer>()),
      farShadowMap_(std::make_unique<ShadowMap>()),
      skyDome_(std::make_unique<GpuMesh>(MeshBuilder::skyDome())),
      cloudTexture_(std::make_shared<engine::Texture>()) {
  // Plain fractal noise, black to white: the sky shader cuts its clouds out
  // of it at the scene's cover.
  cloudTexture_->name = "SkyClouds";
  cloudTexture_->pattern = "noise";
  cloudTexture_->colorA = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  cloudTexture_->colorB = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

// The two renderbuffers are created together with targetFbo_, so one test covers all three.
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
  // A terrain's second surface is sampled from a third unit at the usual
  // quality, the far shadow cascade from a fourth.
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, texture);
  farShadowMap_->ensure(shadowLookFor(quality).farSize, false);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, farShadowMap_->texture());
  const auto drawLit = [&](const GlProgram& program) {
    program.use();
    program.set("uTexture", 0);
    program.set("uBlendTexture", 2);
    program.set("uBlend", quality >= 2 ? 1 : 0);
    program.set("uShadowMap", 1);
    program.set("uShadows", shadowSize_ > 0 ? 1 : 0);
    program.set("uFarShadowMap", 3);
    program.set("uFarShadows", shadowSize_ > 0 && farShadowMap_->size() > 0 ? 1 : 0);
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
  // The ghost's two passes, as drawGhost makes them.
  glDepthMask(GL_TRUE);
  ghostDepth_->use();
  ghostDepth_->set("uViewProjection", identity);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  skyDome_->drawInstanced(*warmUpInstance_, 0, 1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ghost_->use();
  ghost_->set("uViewProjection", identity);
  glDepthFunc(GL_EQUAL);
  skyDome_->drawInstanced(*warmUpInstance_, 0, 1);
  glDepthFunc(GL_LEQUAL);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glFrontFace(GL_CCW);
  glFinish();
}

// Cheap to call each frame, as it returns at once when the size is unchanged. Otherwise the old
// map is deleted and, unless the size is 0, a new one made. It leaves framebuffer 0 bound, so the
// caller must bind its own target again.
void SceneRenderer::ensureShadowMap(int size) {
  if (size == shadowSize_) return;
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
  // Cleared so that a return at size 0 leaves no deleted names for the destructor or a later call
  // to delete again.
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
  // Makes a lookup return the result of a depth comparison rather than the depth, as
  // sampler2DShadow requires; linear filtering then softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  const GLenum none = GL_NONE;
  // With no colour attachment, drawing and reading colour must be switched off, or some GL
  // implementations treat the framebuffer as incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The GL names are created once and kept; a new size only replaces their storage. Renderbuffers
// suffice because the image is copied by a blit and never sampled.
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
    backlog_->endFrame();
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
  backlog_->endFrame();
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
  std::vector<StaticBatcher::Piece> standing;
  for (engine::MeshRenderer* r : renderers_.in(engine)) {
    if (!r->isActiveAndEnabled()) continue;
    const RenderBounds::Placed& placed = bounds_->of(*r, meshes_->bounds(r->mesh));
    // See-through pieces are blended back to front one by one: never merged.
    if (r->batchable && !(r->material && r->material->color.a < 0.99f)) {
      standing.push_back({r, &placed});
    } else {
      f.drawables.push_back({r, &placed});
    }
    if (r->material) textures.push_back(&r->material->mainTexture);
    if (r->material && r->material->blendTexture) textures.push_back(&r->material->blendTexture);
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
  // A new scene's textures are painted side by side, while its standing
  // pieces are merged; the frame waits a little for them, then shows what is
  // not done yet in its average colour.
  textures_->prepare(textures);
  batcher_->update(standing);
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
  {
    TyreMarkPainter::View tv;
    tv.viewProjection = f.viewProjection;
    tv.cameraPosition = f.cameraPosition;
    tv.fog = settings.fog;
    tv.fogColor = rgb(settings.fogColor);
    tv.fogDensity = settings.fogDensity;
    stats_.drawCalls += tyreMarks_->render(engine, tv);
  }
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

namespace {

/// The sun's view and box for a shadow map of `size` texels a side over a
/// square of `radius` metres round `centre`. The centre moves by whole
/// texels in light space, so that the shadows' edges do not crawl while the
/// camera moves.
glm::mat4 lightViewProjection(glm::vec3 light, glm::vec3 centre, float radius, int size) {
  const glm::vec3 up = std::abs(light.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(centre - light * (kShadowFar * 0.5f), centre, up);
  const float texel = 2.0f * radius / static_cast<float>(size);
  glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
  const glm::vec2 snap = glm::vec2(std::floor(c.x / texel), std::floor(c.y / texel)) * texel - glm::vec2(c.x, c.y);
  lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView;
  return glm::ortho(-radius, radius, -radius, radius, kShadowNear, kShadowFar) * lightView;
}

/// From clip space to the shadow map's texture space.
const glm::mat4 kTextureSpace(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1.0f);

}  // namespace

void SceneRenderer::drawShadows(engine::Engine& engine, Frame& f) {
  const int quality = engine.service<engine::QualitySettings>().qualityLevel();
  const ShadowLook look = shadowLookFor(quality);
  glm::vec3 forward = glm::vec3(glm::inverse(f.view) * glm::vec4(0, 0, -1, 0));
  forward.y = 0;
  if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
  const glm::mat4 nearBox =
      lightViewProjection(f.lightDirection, f.cameraPosition + forward * look.radius * 0.6f, look.radius, shadowSize_);
  f.shadowMatrix = kTextureSpace * nearBox;
  f.shadows = true;
  f.shadowTaps = look.taps;
  stats_.shadows = true;
  drawCasters(f, nearBox, shadowFbo_, shadowSize_, *shadowInstances_, 0.0f);

  // Far out a texel covers a pixel or two: one compare, not four blended.
  farShadowMap_->ensure(look.farSize, false);
  f.farShadows = look.farSize > 0;
  if (!f.farShadows) return;
  // The far square lies mostly ahead of the camera, where the view reaches.
  // What it holds is mostly what stands still, and coarse: it is drawn
  // again only once the camera has gone some way, the sun or the scene has
  // changed, or half a second has passed (for what moves in it).
  const glm::vec3 farCentre = f.cameraPosition + forward * look.farRadius * 0.7f;
  ShadowMap::Drawn& held = farShadowMap_->drawn;
  const glm::vec2 drift(farCentre.x - held.centre.x, farCentre.z - held.centre.z);
  const bool stale = !held.valid || glm::length(drift) > look.farRadius * kFarCascadeDrift || held.light != f.lightDirection ||
                     held.meshes != f.drawables.size() + batcher_->pieceCount() || ++held.age >= kFarCascadeFrames;
  const glm::mat4 farBox = stale ? lightViewProjection(f.lightDirection, farCentre, look.farRadius, look.farSize) : held.lightBox;
  f.farShadowMatrix = kTextureSpace * farBox;
  // Its texels are coarser: a surface's own shadow must lie as much farther in front.
  f.farShadowBias = kShadowBiasMetres * (look.farRadius / static_cast<float>(look.farSize)) /
                    (look.radius / static_cast<float>(shadowSize_)) / (kShadowFar - kShadowNear);
  if (!stale) return;
  held = {true, farBox, farCentre, f.lightDirection, 0, f.drawables.size() + batcher_->pieceCount()};
  // Small things cast nothing a coarse texel would show.
  drawCasters(f, held.lightBox, farShadowMap_->framebuffer(), look.farSize, *farShadowInstances_, 1.5f);
}

void SceneRenderer::drawCasters(const Frame& f, const glm::mat4& lightBox, unsigned framebuffer, int size,
                                InstanceBuffer& instances, float minSize) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, size, size);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  depth_->use();
  depth_->set("uViewProjection", lightBox);
  // What lies outside the shadow map's box is clipped from it anyway. Depth
  // needs no material: every copy of a mesh is one draw.
  const Frustum box(lightBox);
  static const glm::mat4 kWorld(1.0f);
  // Merged casters lie in world space: they all share the first record, so
  // their vertex arrays keep pointing at it from frame to frame.
  std::vector<const GpuMesh*> merged;
  for (const StaticBatcher::Casters& c : batcher_->casters()) {
    if (minSize > 0.0f && !c.large) continue;
    if (box.sees(c.world)) merged.push_back(c.mesh.get());
  }
  std::vector<std::pair<const GpuMesh*, const glm::mat4*>> casters;
  for (const Frame::Drawable& d : f.drawables) {
    const engine::MeshRenderer* r = d.renderer;
    if (!r->castShadows) continue;
    if (r->mesh.kind == engine::Mesh::Kind::Plane) continue;  // the ground receives, it does not cast
    if (r->material && r->material->color.a < 0.99f) continue;
    if (minSize > 0.0f) {
      const glm::vec3 extent = d.placed->world.max - d.placed->world.min;
      if (std::max({extent.x, extent.y, extent.z}) < minSize) continue;
    }
    if (!box.sees(d.placed->world)) continue;
    casters.emplace_back(&meshes_->get(r->mesh), &d.placed->model);
  }
  std::stable_sort(casters.begin(), casters.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<InstanceRecord> records;
  records.reserve(casters.size() + 1);
  records.push_back({kWorld, glm::mat3(1.0f)});
  for (const auto& [mesh, model] : casters) records.push_back({*model, glm::mat3(1.0f)});
  instances.upload(records);
  for (const GpuMesh* mesh : merged) {
    backlog_->draw(*mesh, instances, 0, 1);
    ++stats_.drawCalls;
  }
  for (std::size_t i = 0; i < casters.size();) {
    std::size_t j = i + 1;
    while (j < casters.size() && casters[j].first == casters[i].first) ++j;
    backlog_->draw(*casters[i].first, instances, i + 1, j - i);
    ++stats_.drawCalls;
    i = j;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

namespace {

/// A texture that may hold see-through pixels needs the cut-out shader.
bool cutsOut(const engine::Material* m) {
  // A missing material or texture counts as solid.
  return m && m->mainTexture && (m->mainTexture->colorA.a < 0.99f || m->mainTexture->colorB.a < 0.99f);
}

}  // namespace

void SceneRenderer::useLit(const GlProgram& program, engine::Engine& engine, const Frame& f) {
  auto& settings = engine.service<engine::RenderSettings>();
  program.use();
  program.set("uViewProjection", f.viewProjection);
  program.set("uShadowMatrix", f.shadowMatrix);
  program.set("uFarShadowMatrix", f.farShadowMatrix);
  program.set("uFarShadows", f.farShadows ? 1 : 0);
  program.set("uFarShadowBias", f.farShadowBias);
  program.set("uFarShadowMap", 3);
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
  program.set("uBlendTexture", 2);
  program.set("uBlend", 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, f.shadows ? shadowTexture_ : 0);
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, f.farShadows ? farShadowMap_->texture() : 0);
  glActiveTexture(GL_TEXTURE0);
}

namespace {

/// Below this height on screen a copy is drawn coarse (MeshCache::coarse).
constexpr float kCoarseBelowPixels = 6.0f;

/// How tall a box looks on screen at most, in pixels: its round ball seen
/// from the camera (the near plane aside).
float pixelsTall(const Aabb& box, const glm::mat4& projection, glm::vec3 camera, int viewportHeight) {
  const float radius = glm::length(box.halfExtents());
  const float distance = glm::length(box.centre() - camera) - radius;
  if (distance <= 0.0f) return 1e9f;
  return 2.0f * radius / distance * projection[1][1] * 0.5f * static_cast<float>(viewportHeight);
}

}  // namespace

void SceneRenderer::drawMeshes(engine::Engine& engine, const Frame& f, bool transparent) {
  const int quality = engine.service<engine::QualitySettings>().qualityLevel();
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
    const StaticBatcher::Batch* batch = nullptr;  ///< drawn instead of items: merged pieces, in world space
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
    // A copy a few pixels tall is drawn with its mesh's coarse stand-in: its
    // hundreds of triangles would each cover a fraction of a pixel.
    const bool tiny = !transparent && pixelsTall(drawable.placed->world, f.projection, f.cameraPosition, f.viewport.y) < kCoarseBelowPixels;
    const GpuMesh* mesh = tiny ? &meshes_->coarse(r->mesh) : &meshes_->get(r->mesh);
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
  if (!transparent) {
    for (const StaticBatcher::Batch& b : batcher_->batches()) {
      if (!view.sees(b.world)) {
        stats_.culled += b.pieces;
        continue;
      }
      // Ordered by the nearest point of its box: the camera usually stands in one.
      const float d = glm::length(glm::clamp(f.cameraPosition, b.world.min, b.world.max) - f.cameraPosition);
      groups.push_back({d, cutsOut(b.material.get()), b.material.get(), {}, &b});
    }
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
  // Merged pieces lie in world space: they all share the first record, so
  // their vertex arrays keep pointing at it from frame to frame.
  std::vector<InstanceRecord> records{{glm::mat4(1.0f), glm::mat3(1.0f)}};
  for (const Group& g : groups) {
    for (const Item& item : g.items) {
      const glm::mat4& model = item.drawable->placed->model;
      records.push_back({model, glm::inverseTranspose(glm::mat3(model))});
    }
  }
  InstanceBuffer& instances = transparent ? *clearInstances_ : *opaqueInstances_;
  instances.upload(records);

  static const engine::Material kDefault = [] {
    engine::Material m;
    m.name = "Default";
    m.color = engine::Color(0.7f, 0.7f, 0.7f, 1.0f);
    return m;
  }();
  const GlProgram* current = nullptr;
  // What the texture units hold, so that a draw binds only what changes.
  unsigned mainBound = ~0u, blendBound = ~0u;
  std::size_t first = 1;
  for (const Group& g : groups) {
    const GlProgram& program = g.cutout ? *cutout_ : *lit_;
    if (&program != current) {
      useLit(program, engine, f);
      current = &program;
    }
    const engine::Material& m = g.material ? *g.material : kDefault;
    program.set("uColor", m.color.toVec4());
    program.set("uClearCoat", std::clamp(m.clearCoat, 0.0f, 1.0f));
    program.set("uEmission", std::clamp(m.emission, 0.0f, 1.0f));
    program.set("uUvScale", m.mainTextureScale);
    program.set("uUvOffset", m.mainTextureOffset);
    // The second surface is a look of the usual quality; the low levels
    // keep the plain colour and one texture lookup a pixel.
    const bool blend = m.blendTexture && quality >= 2;
    program.set("uBlend", blend ? 1 : 0);
    if (blend) {
      program.set("uBlendScale", m.blendTextureScale);
      if (const unsigned t = textures_->get(m.blendTexture); t != blendBound) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, t);
        glActiveTexture(GL_TEXTURE0);
        blendBound = t;
      }
    }
    if (const unsigned t = textures_->get(m.mainTexture); t != mainBound) {
      glBindTexture(GL_TEXTURE_2D, t);
      mainBound = t;
    }
    const GpuMesh& mesh = g.batch ? *g.batch->mesh : *g.items.front().mesh;
    const std::size_t copies = g.batch ? 1 : g.items.size();
    // One draw for the stats, however the software GL's backlog parts it.
    backlog_->draw(mesh, instances, g.batch ? 0 : first, copies);
    if (!g.batch) first += copies;
    ++stats_.drawCalls;
    stats_.triangles += mesh.triangleCount() * copies;
  }
}

void SceneRenderer::drawGhost(engine::Engine& engine, const Frame& f) {
  const std::vector<GhostPainter::Part> parts = GhostPainter::parts(engine);
  if (parts.empty()) return;
  const std::vector<GhostModel::Piece>& all = ghostModel_->pieces(parts, *meshes_);
  // A ghost out of view (behind the camera, or far back on the road) costs
  // no draw: it is left out whole, as a piece is.
  const Frustum view(f.viewProjection);
  const bool seen = std::any_of(all.begin(), all.end(), [&](const GhostModel::Piece& p) {
    return view.sees(p.mesh->bounds().transformed(p.model));
  });
  static const std::vector<GhostModel::Piece> kNone;
  const std::vector<GhostModel::Piece>& pieces = seen ? all : kNone;
  // The programs place what they draw from the instance records: one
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
  glDepthMask(GL_TRUE);
  if (firstPiece > 0) useLit(*lit_, engine, f);
  // The replay's car, in its own colours, part by part.
  std::size_t record = 0;
  for (const GhostPainter::Part& part : parts) {
    if (!part.opaque) continue;
    const engine::Material* m = part.renderer->material.get();
    lit_->set("uColor", m ? m->color.toVec4() : glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
    lit_->set("uClearCoat", m ? std::clamp(m->clearCoat, 0.0f, 1.0f) : 0.0f);
    lit_->set("uEmission", m ? std::clamp(m->emission, 0.0f, 1.0f) : 0.0f);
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
    const auto draw = [&](bool colour) {
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        pieces[i].mesh->drawInstanced(*ghostInstances_, firstPiece + i, 1);
        ++stats_.drawCalls;
        if (!colour) continue;
        stats_.triangles += pieces[i].mesh->triangleCount();
        ++stats_.ghostParts;
      }
    };
    ghostDepth_->use();
    ghostDepth_->set("uViewProjection", f.viewProjection);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    draw(false);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    auto& settings = engine.service<engine::RenderSettings>();
    ghost_->use();
    ghost_->set("uViewProjection", f.viewProjection);
    ghost_->set("uColor", GhostPainter::kTint);
    ghost_->set("uLightDirection", f.lightDirection);
    ghost_->set("uLightColor", f.lightColor);
    ghost_->set("uAmbientSky", rgb(settings.ambientSkyColor));
    ghost_->set("uAmbientEquator", rgb(settings.ambientEquatorColor));
    ghost_->set("uAmbientGround", rgb(settings.ambientGroundColor));
    ghost_->set("uCameraPosition", f.cameraPosition);
    ghost_->set("uFog", settings.fog ? 1 : 0);
    ghost_->set("uFogColor", rgb(settings.fogColor));
    ghost_->set("uFogDensity", std::max(settings.fogDensity, 0.0f));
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
