/*
 * Keeps two GPU copies of the ring of tyre mark quads and draws one of them, in turn, on each
 * frame that has marks. render picks the copy, update brings its buffer up to date, and the
 * shaders work out fade and fog from uniforms set just before the draw. Each copy remembers the
 * version and wipe count it was last filled at, so a new quad is sent separately to each copy when
 * its turn comes.
 */
#include "desktop/TyreMarkPainter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include <epoxy/gl.h>

#include "desktop/GlProgram.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/TyreMarks.h"

namespace desktop {
namespace {

// One corner of a quad, as the constructor's attribute pointers describe it. laidAt and strength
// repeat on all six vertices of a quad, so they stay constant across it.
struct Vertex {
  glm::vec3 position;
  float laidAt;
  float strength;
};

// At three quarters of the lifetime smoothstep gives 0.5, so a mark of strength 1 has alpha 0.3.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in float aLaidAt;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
uniform float uNow;
uniform float uLifetime;
out vec3 vWorld;
out float vAlpha;
void main() {
  vWorld = aPosition;
  // Full strength for the first half of its life, then fading to nothing.
  float age = clamp((uNow - aLaidAt) / uLifetime, 0.0, 1.0);
  vAlpha = aStrength * 0.6 * (1.0 - smoothstep(0.5, 1.0, age));
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vWorld;
in float vAlpha;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 outColor;
void main() {
  vec3 color = vec3(0.05, 0.05, 0.055);
  float alpha = vAlpha;
  if (uFog != 0) {
    // Into the fog a mark fades rather than takes on the fog's colour: what
    // shows through it is fogged already.
    float d = length(vWorld - uCameraPosition) * uFogDensity;
    alpha *= exp(-d * d);
  }
  outColor = vec4(color, alpha);
}
)";

}  // namespace

// glVertexAttribPointer ties an attribute to the buffer bound at that moment, so each vbo is bound
// before its pointers are set. The buffers get no storage here: `filled` is still false, which
// makes the first update allocate it.
TyreMarkPainter::TyreMarkPainter() : program_(std::make_unique<GlProgram>("tyre marks", kVertex, kFragment)) {
  for (Copy& copy : copies_) {
    glGenVertexArrays(1, &copy.vao);
    glGenBuffers(1, &copy.vbo);
    glBindVertexArray(copy.vao);
    glBindBuffer(GL_ARRAY_BUFFER, copy.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, laidAt)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, strength)));
  }
  glBindVertexArray(0);
}

TyreMarkPainter::~TyreMarkPainter() {
  for (Copy& copy : copies_) {
    glDeleteBuffers(1, &copy.vbo);
    glDeleteVertexArrays(1, &copy.vao);
  }
}

void TyreMarkPainter::update(Copy& copy, const engine::TyreMarks& marks) {
  if (copy.filled && copy.version == marks.version()) return;
  constexpr std::size_t kSlots = engine::TyreMarks::kCapacity;
  constexpr std::size_t kSlotVertices = 6;
  // Slots [from, from + count) of the ring, into the same slots of the buffer.
  const auto send = [&](std::size_t from, std::size_t count) {
    if (count == 0) return;
    std::vector<Vertex> vertices;
    vertices.reserve(count * kSlotVertices);
    for (std::size_t i = from; i < from + count; ++i) {
      const engine::TyreMarks::Quad& q = marks.quads()[i];
      const auto v = [&](glm::vec3 p) { vertices.push_back({p, q.laidAt, q.strength}); };
      // Two triangles that share the diagonal from fromLeft to toRight.
      v(q.fromLeft), v(q.toLeft), v(q.toRight);
      v(q.fromLeft), v(q.toRight), v(q.fromRight);
    }
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(from * kSlotVertices * sizeof(Vertex)),
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data());
  };
  glBindBuffer(GL_ARRAY_BUFFER, copy.vbo);
  // How many quads this copy lacks. For an unfilled copy the number means nothing, and the test
  // below stops before using it.
  const std::uint64_t laid = marks.version() - copy.version;
  // New storage has undefined contents, so every slot in use must be sent again.
  if (!copy.filled || copy.wipes != marks.wipes() || laid >= kSlots) {
    // Since a wipe the ring fills from slot 0: its first `count` slots are all there is.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kSlots * kSlotVertices * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    send(0, marks.count());
  } else {
    // The quads laid since: the `laid` slots before the next one, round the ring.
    const std::size_t next = marks.next();
    const auto n = static_cast<std::size_t>(laid);
    // With next = 10 and 3 new quads, slots 7 to 9 are sent. With next = 2 and 5 new, the run
    // wraps: the last 3 slots, then slots 0 and 1.
    if (n <= next) {
      send(next - n, n);
    } else {
      send(kSlots - (n - next), n - next);
      send(0, next);
    }
  }
  copy.filled = true;
  copy.version = marks.version();
  copy.wipes = marks.wipes();
}

std::size_t TyreMarkPainter::render(engine::Engine& engine, const View& view) {
  const auto& marks = engine.service<engine::TyreMarks>();
  // Leaves before the turn changes, so both copies stay as they are; a wipe shows up in the wipe
  // count at a later draw.
  if (marks.count() == 0) return 0;
  Copy& copy = copies_[turn_];
  turn_ = 1 - turn_;
  glBindVertexArray(copy.vao);
  update(copy, marks);
  program_->use();
  program_->set("uViewProjection", view.viewProjection);
  program_->set("uCameraPosition", view.cameraPosition);
  program_->set("uNow", static_cast<float>(engine.time().time()));
  // The floor keeps the shader from dividing by zero.
  program_->set("uLifetime", std::max(marks.lifetime, 0.1f));
  program_->set("uFog", view.fog ? 1 : 0);
  program_->set("uFogColor", view.fogColor);
  program_->set("uFogDensity", std::max(view.fogDensity, 0.0f));
  // Drawn on the road's own depth, pulled a little towards the camera so
  // that it wins over the road without lying visibly above it.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(marks.count() * 6));
  // Leaves polygon offset off and culling on, whatever they were before.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
  return 1;
}

}  // namespace desktop
