/*
 * Advances the particle simulation and draws its particles as textureless quads. Each frame
 * render() steps the simulator, splits the particles into blended and additive, and builds one
 * vertex array with the blended ones first, back to front. That array is uploaded once and drawn
 * in up to two calls that differ in blend function and in uAdditive. Construction, drawing and
 * destruction all need the GL context current.
 */
#include "desktop/ParticleRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <glm/geometric.hpp>

#include "desktop/GlProgram.h"
#include "platform/engine/Engine.h"

namespace desktop {
namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out float vShape;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The shape number picks the alpha mask: below 0.5 a disc, below 1.5 a full quad, otherwise a
// streak. Halfway out, the disc's alpha is (1 - 0.25) squared, about 0.56. Fog falls off as exp(-d
// * d), so distance 100 at density 0.01 leaves 0.37. Blended particles shift towards the fog
// colour, while additive ones fade to black, since adding the fog colour would brighten the scene.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vShape;
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uAdditive;
out vec4 outColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float a;
  if (vShape < 0.5) {         // soft disc
    a = clamp(1.0 - dot(p, p), 0.0, 1.0);
    a *= a;
  } else if (vShape < 1.5) {  // flake
    a = 1.0;
  } else {                    // streak: thin across, soft at the ends
    a = clamp(1.0 - abs(p.x), 0.0, 1.0) * clamp(1.0 - p.y * p.y, 0.0, 1.0);
  }
  vec4 c = vec4(vColor.rgb, vColor.a * a);
  float fog = 1.0;
  if (uFog != 0) {
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    fog = exp(-d * d);
  }
  if (uAdditive != 0) {
    outColor = vec4(c.rgb * c.a * fog, 1.0);
  } else {
    outColor = vec4(mix(uFogColor, c.rgb, uFog != 0 ? fog : 1.0), c.a);
  }
  if (c.a < 0.003) discard;
}
)";

// Uploaded as it lies in memory: the attribute pointers in the constructor must match these
// fields, and v must directly follow u because both are read as one vec2.
struct Vertex {
  glm::vec3 position;
  float u, v;
  glm::vec4 color;
  float shape;
};

float emissionScaleFor(int quality) {
  if (quality <= 0) return 0.35f;
  if (quality == 1) return 0.5f;
  if (quality == 2) return 0.75f;
  return 1.0f;
}

// The axes are half extents, so the quad is twice as long as each. It is written as two triangles,
// six vertices, because drawing uses no index buffer.
void appendQuad(std::vector<Vertex>& out, glm::vec3 centre, glm::vec3 axisX, glm::vec3 axisY, glm::vec4 color, float shape) {
  const Vertex a{centre - axisX - axisY, 0, 0, color, shape};
  const Vertex b{centre + axisX - axisY, 1, 0, color, shape};
  const Vertex c{centre + axisX + axisY, 1, 1, color, shape};
  const Vertex d{centre - axisX + axisY, 0, 1, color, shape};
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

ParticleRenderer::ParticleRenderer() : program_(std::make_unique<GlProgram>("particles", kVertex, kFragment)) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, shape)));
  glBindVertexArray(0);
}

ParticleRenderer::~ParticleRenderer() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void ParticleRenderer::render(engine::Engine& engine, const View& view) {
  // Stepping comes before the early return, otherwise an empty simulator could never gain its
  // first particle.
  simulator_.step(engine, engine.time().deltaTime(), emissionScaleFor(view.quality));
  lastCount_ = simulator_.count();
  if (lastCount_ == 0) return;

  // Blended particles back to front; additive ones in any order.
  std::vector<std::pair<float, const Particle*>> blended;
  // Both lists point into the simulator's own particles, so it must not be stepped again until the
  // vertices are built.
  std::vector<const Particle*> additive;
  simulator_.forEach([&](const Particle& p) {
    if (p.additive()) {
      additive.push_back(&p);
    } else {
      // Squared distance gives the same order as distance and saves the square root.
      blended.emplace_back(glm::dot(p.position - view.cameraPosition, p.position - view.cameraPosition), &p);
    }
  });
  std::sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });

  std::vector<Vertex> vertices;
  vertices.reserve((blended.size() + additive.size()) * 6);
  auto build = [&](const Particle& p) {
    const float half = p.sizeNow() * 0.5f;
    const glm::vec4 color = p.colorNow();
    if (p.look == ParticleLook::Rain) {
      // A streak along the fall, as wide as the particle.
      const glm::vec3 toCamera = glm::normalize(view.cameraPosition - p.position);
      // Half the streak's length: a speed of 20 gives 0.7, so the streak is 1.4 long.
      glm::vec3 along = p.velocity * 0.035f;
      glm::vec3 across = glm::cross(along, toCamera);
      // A drop moving straight along the view line, or not moving, has no cross direction, and
      // normalizing a zero vector would give NaN.
      if (glm::length(across) < 1e-5f) across = view.cameraRight;
      // The lower bound keeps small drops at least 0.024 wide in full.
      across = glm::normalize(across) * std::max(half * 0.08f, 0.012f);
      appendQuad(vertices, p.position, across, along, color, 2.0f);
      return;
    }
    // Turns the camera's right and up axes by the spin, so the quad keeps facing the camera: at
    // spin 0 x is right and y is up, at a quarter turn x is up and y is left.
    const float c = std::cos(p.spin), s = std::sin(p.spin);
    const glm::vec3 x = (view.cameraRight * c + view.cameraUp * s) * half;
    const glm::vec3 y = (view.cameraUp * c - view.cameraRight * s) * half;
    appendQuad(vertices, p.position, x, y, color, p.look == ParticleLook::Confetti ? 1.0f : 0.0f);
  };
  for (const auto& [d, p] : blended) build(*p);
  // Marks where the additive vertices begin; both draw calls take their ranges from it.
  const std::size_t blendedVertices = vertices.size();
  for (const Particle* p : additive) build(*p);

  program_->use();
  program_->set("uViewProjection", view.viewProjection);
  program_->set("uCameraPosition", view.cameraPosition);
  program_->set("uFog", view.fog ? 1 : 0);
  program_->set("uFogColor", view.fogColor);
  program_->set("uFogDensity", std::max(view.fogDensity, 0.0f));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  // The quads have no inside, and a streak's winding depends on its direction to the camera, so
  // neither side may be culled.
  glDisable(GL_CULL_FACE);
  if (blendedVertices > 0) {
    program_->set("uAdditive", 0);
    // Alpha has its own factors so that the target's coverage builds up instead of being scaled by
    // source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(blendedVertices));
  }
  if (vertices.size() > blendedVertices) {
    program_->set("uAdditive", 1);
    // The shader has already multiplied the colour by alpha and fog, so it is added as it is.
    glBlendFunc(GL_ONE, GL_ONE);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(blendedVertices), static_cast<GLsizei>(vertices.size() - blendedVertices));
  }
  // Leaves alpha blending and culling set for whatever draws next; blending itself is not enabled
  // here, so the caller must have done it.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

}  // namespace desktop
