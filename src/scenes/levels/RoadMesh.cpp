#include "scenes/levels/RoadMesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "scenes/levels/GeometryWriter.h"

namespace scenes {
namespace {

constexpr float kTile = 4;           ///< metres of road one texture tile covers
constexpr float kLineInset = 0.45f;  ///< edge line: metres in from the edge
constexpr float kLineWidth = 0.25f;
constexpr float kWallHeight = 0.9f;
constexpr float kWallThickness = 0.45f;
constexpr float kSupportEvery = 18;  ///< metres between pillars

const glm::vec3 kWhite(0.95f, 0.95f, 0.92f);
const glm::vec3 kRed(0.85f, 0.12f, 0.1f);
const glm::vec3 kYellow(1.0f, 0.78f, 0.1f);
const glm::vec3 kDark(0.12f, 0.12f, 0.13f);
const glm::vec3 kConcrete(0.62f, 0.62f, 0.6f);
const glm::vec3 kSteel(0.7f, 0.72f, 0.76f);

bool hasKerbs(SegmentKind k) { return k == SegmentKind::Curve; }
bool hasStripes(SegmentKind k) {
  return k == SegmentKind::Ramp || k == SegmentKind::Kicker || k == SegmentKind::QuarterPipe ||
         k == SegmentKind::LandingRamp;
}

/// A frame's right and up, worked out once a frame: every band, wall and
/// arch segment of the piece reads them (the same numbers as RoadFrame's).
struct Axes {
  glm::vec3 right, up;
};

std::vector<Axes> axesOf(const std::vector<RoadFrame>& frames) {
  std::vector<Axes> out;
  out.reserve(frames.size());
  for (const RoadFrame& f : frames) out.push_back({f.right(), f.up()});
  return out;
}

/// A band of the surface between two offsets across the road, swept along
/// the frames; `colourAt` picks each quad's colour (paint 0) or returns
/// nothing for the material's own look.
template <class ColourAt>
void band(GeometryWriter& w, const std::vector<RoadFrame>& frames, const std::vector<Axes>& axes, float from, float to, float lift,
          ColourAt colourAt) {
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const RoadFrame& a = frames[i];
    const RoadFrame& b = frames[i + 1];
    const glm::vec3 ua = axes[i].up, ub = axes[i + 1].up;
    const glm::vec3 ra = axes[i].right, rb = axes[i + 1].right;
    const glm::vec3 p[4] = {a.position + ra * from + ua * lift, a.position + ra * to + ua * lift,
                            b.position + rb * to + ub * lift, b.position + rb * from + ub * lift};
    const glm::vec2 uv[4] = {{from / kTile, a.distance / kTile}, {to / kTile, a.distance / kTile},
                             {to / kTile, b.distance / kTile}, {from / kTile, b.distance / kTile}};
    glm::vec3 colour(1.0f);
    const float paint = colourAt(a, colour) ? 0.0f : 1.0f;
    w.quad(p, {ua, ua, ub, ub}, uv, colour, paint);
  }
}

/// A wall face: from offset `across` at height `low` to `high`, facing `side`
/// (+1 right, -1 left, 0 up: the top).
void wallFace(GeometryWriter& w, const std::vector<RoadFrame>& frames, const std::vector<Axes>& axes, float across, float low,
              float high, float side, glm::vec3 colour, float paint) {
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const RoadFrame& a = frames[i];
    const RoadFrame& b = frames[i + 1];
    const Axes& xa = axes[i];
    const Axes& xb = axes[i + 1];
    const glm::vec3 na = xa.right * side, nb = xb.right * side;
    const glm::vec3 p[4] = {a.position + xa.right * across + xa.up * low, b.position + xb.right * across + xb.up * low,
                            b.position + xb.right * across + xb.up * high, a.position + xa.right * across + xa.up * high};
    const glm::vec2 uv[4] = {{a.distance / kTile, low / kTile}, {b.distance / kTile, low / kTile},
                             {b.distance / kTile, high / kTile}, {a.distance / kTile, high / kTile}};
    w.quad(p, {na, nb, nb, na}, uv, colour, paint);
  }
}

/// A solid rail along the frames between two offsets and two heights.
void rail(GeometryWriter& w, const std::vector<RoadFrame>& frames, const std::vector<Axes>& axes, float left, float right, float low,
          float high, glm::vec3 colour) {
  wallFace(w, frames, axes, left, low, high, -1, colour, 0);
  wallFace(w, frames, axes, right, low, high, 1, colour, 0);
  band(w, frames, axes, left, right, high, [&](const RoadFrame& f, glm::vec3& c) {
    c = static_cast<int>(std::floor(f.distance / 3)) % 2 ? colour : kRed;
    return true;
  });
}

/// The two faces across the road at one end of the slab.
void endCap(GeometryWriter& w, const RoadFrame& f, float half, float thickness, float facing) {
  const glm::vec3 r = f.right(), u = f.up(), n = f.forward() * facing;
  const glm::vec3 c = f.position;
  w.flatQuad(c - r * half, c + r * half, c + r * half - u * thickness, c - r * half - u * thickness, n, kConcrete, 0);
}

void arch(GeometryWriter& w, const std::vector<RoadFrame>& frames, const std::vector<Axes>& axes, float half) {
  // A half shell over the road: inner and outer faces, segments round the arch.
  constexpr int kAround = 14;
  const float inner = half + 0.6f, outer = inner + 0.8f;
  for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
    const RoadFrame& a = frames[i];
    const RoadFrame& b = frames[i + 1];
    for (int k = 0; k < kAround; ++k) {
      const float t0 = glm::pi<float>() * static_cast<float>(k) / kAround;
      const float t1 = glm::pi<float>() * static_cast<float>(k + 1) / kAround;
      for (float radius : {inner, outer}) {
        const float facing = radius == inner ? -1.0f : 1.0f;
        auto at = [&](const RoadFrame& f, const Axes& x, float t) {
          return f.position + x.right * (std::cos(t) * radius) + x.up * (std::sin(t) * radius * 0.75f);
        };
        auto normal = [&](const Axes& x, float t) { return glm::normalize(x.right * std::cos(t) + x.up * std::sin(t)) * facing; };
        const Axes& xa = axes[i];
        const Axes& xb = axes[i + 1];
        const glm::vec3 p[4] = {at(a, xa, t0), at(a, xa, t1), at(b, xb, t1), at(b, xb, t0)};
        const glm::vec3 n[4] = {normal(xa, t0), normal(xa, t1), normal(xb, t1), normal(xb, t0)};
        const glm::vec2 uv[4] = {{t0, a.distance / kTile}, {t1, a.distance / kTile}, {t1, b.distance / kTile},
                                 {t0, b.distance / kTile}};
        const glm::vec3 colour = radius == inner ? glm::vec3(0.78f, 0.74f, 0.66f) : glm::vec3(0.55f, 0.52f, 0.48f);
        w.quad(p, n, uv, colour, 0);
      }
    }
  }
}

}  // namespace

RoadPieceMesh RoadMesh::build(const SegmentPath& path, const TrackRun& run) {
  RoadPieceMesh out;
  out.geometry = std::make_shared<engine::MeshGeometry>();
  if (path.frames.size() < 2) return out;
  GeometryWriter w(*out.geometry);
  const auto& frames = path.frames;
  const SegmentKind kind = path.segment->kind;
  const float half = path.width / 2;
  const float t = run.thickness;
  const std::vector<Axes> axes = axesOf(frames);

  // The surface in five bands: kerb or plain edge, white line, the road, line, edge.
  const float edgeIn = half - kLineInset, lineIn = edgeIn - kLineWidth;
  auto kerb = [&](const RoadFrame& f, glm::vec3& c) {
    if (hasKerbs(kind)) {
      c = static_cast<int>(std::floor(f.distance / 2)) % 2 ? kRed : kWhite;
      return true;
    }
    if (hasStripes(kind)) {
      c = static_cast<int>(std::floor(f.distance / 1.5f)) % 2 ? kYellow : kDark;
      return true;
    }
    return false;
  };
  auto line = [&](const RoadFrame&, glm::vec3& c) {
    c = kWhite;
    return true;
  };
  auto plain = [](const RoadFrame&, glm::vec3&) { return false; };
  band(w, frames, axes, -half, -edgeIn, 0, kerb);
  band(w, frames, axes, -edgeIn, -lineIn, 0, line);
  band(w, frames, axes, -lineIn, lineIn, 0, plain);
  band(w, frames, axes, lineIn, edgeIn, 0, line);
  band(w, frames, axes, edgeIn, half, 0, kerb);

  // Sides and underside.
  wallFace(w, frames, axes, -half, -t, 0, -1, kConcrete, 0);
  wallFace(w, frames, axes, half, -t, 0, 1, kConcrete, 0);
  band(w, frames, axes, -half, half, -t, [](const RoadFrame&, glm::vec3& c) {
    c = glm::vec3(0.4f, 0.4f, 0.4f);
    return true;
  });
  // Flip the underside to face down: its quads were wound for the up normal.
  {
    const std::size_t quads = frames.size() - 1;
    auto& g = *out.geometry;
    const std::size_t firstVertex = g.vertices.size() - quads * 4;
    for (std::size_t v = firstVertex; v < g.vertices.size(); ++v) g.vertices[v].normal = -g.vertices[v].normal;
    const std::size_t firstIndex = g.indices.size() - quads * 6;
    for (std::size_t i = firstIndex; i + 2 < g.indices.size(); i += 3) std::swap(g.indices[i + 1], g.indices[i + 2]);
  }
  endCap(w, frames.front(), half, t, -1);
  endCap(w, frames.back(), half, t, 1);

  const bool walls = path.segment->barriers.value_or(run.barriers) || kind == SegmentKind::Bridge;
  if (walls && kind != SegmentKind::QuarterPipe) {
    const float height = kind == SegmentKind::Bridge ? 1.2f : kWallHeight;
    const glm::vec3 colour = kind == SegmentKind::Bridge ? kSteel : kWhite;
    rail(w, frames, axes, -half - kWallThickness, -half, -t, height, colour);
    rail(w, frames, axes, half, half + kWallThickness, -t, height, colour);
  }
  if (kind == SegmentKind::Tunnel) arch(w, frames, axes, half);

  // Pillars under raised road: bridges and platforms always, the rest when
  // they stand well above the ground.
  const bool tall = kind == SegmentKind::Bridge || kind == SegmentKind::Platform;
  float next = 0;
  for (const RoadFrame& f : frames) {
    if (f.distance - frames.front().distance < next) continue;
    next += kSupportEvery;
    const float bottom = f.position.y - t;
    if (bottom - run.groundY > (tall ? 0.5f : 3.0f)) out.supports.push_back(f.position - f.up() * t);
  }
  return out;
}

}  // namespace scenes
