#include "desktop/MeshBuilder.h"

#include "platform/engine/render/AmbientOcclusion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace desktop {
namespace {

constexpr float kTwoPi = glm::two_pi<float>();

/// Appends vertices and winds triangles outwards whatever order they come in.
class Writer {
public:
  explicit Writer(MeshData& out) : out_(out) {}

  std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 color = glm::vec3(1.0f), float paint = 1.0f) {
    out_.vertices.push_back({p, n, uv, color, paint});
    return static_cast<std::uint32_t>(out_.vertices.size() - 1);
  }

  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& va = out_.vertices[a];
    const auto& vb = out_.vertices[b];
    const auto& vc = out_.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate: a pole or a zero size
    const glm::vec3 outward = va.normal + vb.normal + vc.normal;
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    out_.indices.insert(out_.indices.end(), {a, b, c});
  }

  /// A flat quad with corners in order around its edge.
  void quad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal, glm::vec3 color = glm::vec3(1.0f),
            float paint = 1.0f) {
    const std::uint32_t a = vertex(p0, normal, {0, 0}, color, paint);
    const std::uint32_t b = vertex(p1, normal, {1, 0}, color, paint);
    const std::uint32_t c = vertex(p2, normal, {1, 1}, color, paint);
    const std::uint32_t d = vertex(p3, normal, {0, 1}, color, paint);
    triangle(a, b, c);
    triangle(a, c, d);
  }

  /// A flat disc facing `normal` (x or y axis), in rings of colour from the centre out.
  void disc(glm::vec3 centre, glm::vec3 normal, glm::vec3 axisU, glm::vec3 axisV, float radius, int segments,
            glm::vec3 color = glm::vec3(1.0f), float paint = 1.0f) {
    const std::uint32_t c = vertex(centre, normal, {0.5f, 0.5f}, color, paint);
    std::uint32_t prev = 0;
    for (int i = 0; i <= segments; ++i) {
      const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
      const glm::vec3 p = centre + radius * (std::cos(a) * axisU + std::sin(a) * axisV);
      const std::uint32_t v = vertex(p, normal, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, color, paint);
      if (i > 0) triangle(c, prev, v);
      prev = v;
    }
  }

private:
  MeshData& out_;
};

/// Rings of a surface of revolution about y: profile points (radius, y) and
/// their normals in the (r, y) plane.
struct ProfilePoint {
  float radius, y;
  float normalR, normalY;
  float v;  ///< texture coordinate down the profile
};

void revolve(Writer& w, const std::vector<ProfilePoint>& profile, int segments) {
  std::vector<std::uint32_t> prevRing;
  for (const ProfilePoint& pp : profile) {
    std::vector<std::uint32_t> ring;
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float a = kTwoPi * u;
      const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const glm::vec3 p = dir * pp.radius + glm::vec3(0, pp.y, 0);
      const glm::vec3 n = glm::normalize(dir * pp.normalR + glm::vec3(0, pp.normalY, 0));
      ring.push_back(w.vertex(p, n, {u, pp.v}));
    }
    if (!prevRing.empty()) {
      for (int i = 0; i < segments; ++i) {
        w.triangle(prevRing[i], prevRing[i + 1], ring[i + 1]);
        w.triangle(prevRing[i], ring[i + 1], ring[i]);
      }
    }
    prevRing = std::move(ring);
  }
}

}  // namespace

MeshData MeshBuilder::build(const engine::Mesh& mesh) {
  const glm::vec3 s = glm::max(mesh.size, glm::vec3(0.0f));
  // The solids pieces, props and car bodies are made of are shaded at their
  // feet; a plane is the ground itself, a wheel and a custom mesh colour
  // themselves.
  const auto shaded = [](MeshData d) {
    engine::bakeAmbientOcclusion(d.vertices);
    return d;
  };
  switch (mesh.kind) {
    case engine::Mesh::Kind::Box: return shaded(box(s));
    case engine::Mesh::Kind::RampWedge: return shaded(rampWedge(s));
    case engine::Mesh::Kind::Cylinder: return shaded(cylinder(s.x, s.y));
    case engine::Mesh::Kind::Sphere: return shaded(sphere(s.x));
    case engine::Mesh::Kind::Capsule: return shaded(capsule(s.x, s.y));
    case engine::Mesh::Kind::Plane: return plane(s.x, s.z);
    case engine::Mesh::Kind::Wheel: return wheel(s.x, s.y);
    case engine::Mesh::Kind::Custom: return custom(mesh.geometry.get());
    case engine::Mesh::Kind::BevelBox: return shaded(bevelBox(s));
    case engine::Mesh::Kind::WheelArch: return wheelArch(s.x, s.y);
  }
  return shaded(box(s));
}

MeshData MeshBuilder::custom(const engine::MeshGeometry* geometry) {
  MeshData out;
  if (!geometry) return out;
  out.vertices.reserve(geometry->vertices.size());
  for (const auto& v : geometry->vertices) out.vertices.push_back({v.position, v.normal, v.uv, v.color, v.paint});
  // An index past the vertices would read outside the buffer on the GPU:
  // such a triangle is dropped.
  const auto count = static_cast<std::uint32_t>(out.vertices.size());
  const auto& in = geometry->indices;
  for (std::size_t i = 0; i + 2 < in.size(); i += 3) {
    if (in[i] >= count || in[i + 1] >= count || in[i + 2] >= count) continue;
    out.indices.insert(out.indices.end(), {in[i], in[i + 1], in[i + 2]});
  }
  return out;
}

MeshData MeshBuilder::box(glm::vec3 size) {
  MeshData out;
  Writer w(out);
  const glm::vec3 h = size * 0.5f;
  // Each face: normal, then its two in-plane axes.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const glm::vec3 c = f[0] * h, u = f[1] * h, v = f[2] * h;
    w.quad(c - u - v, c + u - v, c + u + v, c - u + v, f[0]);
  }
  return out;
}

MeshData MeshBuilder::rampWedge(glm::vec3 size) {
  MeshData out;
  Writer w(out);
  const glm::vec3 h = size * 0.5f;
  // Floor at -h.y; the slope climbs from the front edge (z = -h.z) to the top
  // of the back face (z = +h.z).
  const glm::vec3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);  // front, on the floor
  const glm::vec3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);    // back, on the floor
  const glm::vec3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);      // back, at the top
  w.quad(fl, fr, br, bl, {0, -1, 0});
  w.quad(bl, br, tr, tl, {0, 0, 1});
  const glm::vec3 slopeNormal = glm::length(size) > 0 ? glm::normalize(glm::vec3(0.0f, size.z, -size.y)) : glm::vec3(0, 1, 0);
  w.quad(fl, fr, tr, tl, slopeNormal);
  for (float sx : {-1.0f, 1.0f}) {
    const glm::vec3 n(sx, 0, 0);
    const glm::vec3 x(sx * h.x, 0, 0);
    const auto a = w.vertex(x + glm::vec3(0, -h.y, -h.z), n, {0, 0});
    const auto b = w.vertex(x + glm::vec3(0, -h.y, h.z), n, {1, 0});
    const auto c = w.vertex(x + glm::vec3(0, h.y, h.z), n, {1, 1});
    w.triangle(a, b, c);
  }
  return out;
}

MeshData MeshBuilder::cylinder(float diameter, float height) {
  MeshData out;
  Writer w(out);
  const float r = diameter * 0.5f, h = height * 0.5f;
  revolve(w, {{r, -h, 1, 0, 0}, {r, h, 1, 0, 1}}, kRoundSegments);
  w.disc({0, h, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, r, kRoundSegments);
  w.disc({0, -h, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, r, kRoundSegments);
  return out;
}

MeshData MeshBuilder::sphere(float diameter) {
  MeshData out;
  Writer w(out);
  const float r = diameter * 0.5f;
  const int rings = kRoundSegments / 2;
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings);
    const float a = glm::pi<float>() * (t - 0.5f);  // south pole to north pole
    profile.push_back({r * std::cos(a), r * std::sin(a), std::cos(a), std::sin(a), t});
  }
  revolve(w, profile, kRoundSegments);
  return out;
}

MeshData MeshBuilder::capsule(float diameter, float height) {
  MeshData out;
  Writer w(out);
  const float r = diameter * 0.5f;
  const float half = std::max(height * 0.5f - r, 0.0f);  // half the straight part
  const int capRings = kRoundSegments / 4;
  std::vector<ProfilePoint> profile;
  const float total = std::max(height, 1e-6f);
  for (int i = 0; i <= capRings; ++i) {
    const float a = glm::half_pi<float>() * (static_cast<float>(i) / static_cast<float>(capRings) - 1.0f);
    const float y = -half + r * std::sin(a);
    profile.push_back({r * std::cos(a), y, std::cos(a), std::sin(a), (y + height * 0.5f) / total});
  }
  for (int i = 0; i <= capRings; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(capRings);
    const float y = half + r * std::sin(a);
    profile.push_back({r * std::cos(a), y, std::cos(a), std::sin(a), (y + height * 0.5f) / total});
  }
  revolve(w, profile, kRoundSegments);
  return out;
}

MeshData MeshBuilder::plane(float width, float depth) {
  MeshData out;
  Writer w(out);
  const float x = width * 0.5f, z = depth * 0.5f;
  w.quad({-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
  return out;
}

MeshData MeshBuilder::wheel(float width, float diameter) {
  MeshData out;
  Writer w(out);
  const float r = diameter * 0.5f, hw = width * 0.5f;
  const int n = kRoundSegments;
  // A tyre with rounded shoulders round a rim that stands proud of the
  // sidewall: tread, shoulder, sidewall, the rim's edge, its lip, then five
  // spokes over a dark well and a centre cap.
  const float tread = hw * 0.8f, side = hw * 0.93f, shoulder = r * 0.91f;
  const float rimR = r * 0.62f, lipIn = rimR * 0.84f, capR = rimR * 0.2f;
  const glm::vec3 silver(0.86f, 0.87f, 0.9f), rimShade(0.7f, 0.71f, 0.75f), well(0.16f, 0.16f, 0.18f);
  auto ring = [&](float angle) { return glm::vec3(0, std::cos(angle), std::sin(angle)); };
  for (int i = 0; i < n; ++i) {
    const float a0 = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = kTwoPi * static_cast<float>(i + 1) / static_cast<float>(n);
    const glm::vec3 d0 = ring(a0), d1 = ring(a1);
    const float u0 = static_cast<float>(i) / static_cast<float>(n), u1 = static_cast<float>(i + 1) / static_cast<float>(n);
    // Tread: alternate darker bands so that a turning wheel shows its spin.
    const glm::vec3 band = (i % 2 == 0) ? glm::vec3(1.0f) : glm::vec3(0.72f);
    {
      const auto a = w.vertex(glm::vec3(-tread, 0, 0) + d0 * r, d0, {u0, 0}, band);
      const auto b = w.vertex(glm::vec3(tread, 0, 0) + d0 * r, d0, {u0, 1}, band);
      const auto c = w.vertex(glm::vec3(tread, 0, 0) + d1 * r, d1, {u1, 1}, band);
      const auto d = w.vertex(glm::vec3(-tread, 0, 0) + d1 * r, d1, {u1, 0}, band);
      w.triangle(a, b, c);
      w.triangle(a, c, d);
    }
    for (float sx : {-1.0f, 1.0f}) {
      const glm::vec3 axis(sx, 0, 0);
      // Shoulder: from the tread's edge down and out to the sidewall.
      const glm::vec3 n0 = glm::normalize(d0 + axis * 0.8f), n1 = glm::normalize(d1 + axis * 0.8f);
      const auto s0 = w.vertex(axis * tread + d0 * r, n0, {0, 0}, glm::vec3(0.9f));
      const auto s1 = w.vertex(axis * tread + d1 * r, n1, {1, 0}, glm::vec3(0.9f));
      const auto s2 = w.vertex(axis * side + d1 * shoulder, n1, {1, 1}, glm::vec3(0.9f));
      const auto s3 = w.vertex(axis * side + d0 * shoulder, n0, {0, 1}, glm::vec3(0.9f));
      w.triangle(s0, s1, s2);
      w.triangle(s0, s2, s3);
      // Sidewall: the tyre's rubber ring.
      const auto o0 = w.vertex(axis * side + d0 * shoulder, axis, {0, 0}, glm::vec3(0.8f));
      const auto o1 = w.vertex(axis * side + d1 * shoulder, axis, {1, 0}, glm::vec3(0.8f));
      const auto i0 = w.vertex(axis * side + d0 * rimR, axis, {0, 1}, glm::vec3(0.8f));
      const auto i1 = w.vertex(axis * side + d1 * rimR, axis, {1, 1}, glm::vec3(0.8f));
      w.triangle(o0, o1, i1);
      w.triangle(o0, i1, i0);
      // The rim's edge, out from the sidewall to its face, and its lip.
      const auto e0 = w.vertex(axis * side + d0 * rimR, d0, {0, 0}, rimShade, 0.0f);
      const auto e1 = w.vertex(axis * side + d1 * rimR, d1, {1, 0}, rimShade, 0.0f);
      const auto e2 = w.vertex(axis * hw + d1 * rimR, d1, {1, 1}, rimShade, 0.0f);
      const auto e3 = w.vertex(axis * hw + d0 * rimR, d0, {0, 1}, rimShade, 0.0f);
      w.triangle(e0, e1, e2);
      w.triangle(e0, e2, e3);
      const auto l0 = w.vertex(axis * hw + d0 * rimR, axis, {0, 0}, silver, 0.0f);
      const auto l1 = w.vertex(axis * hw + d1 * rimR, axis, {1, 0}, silver, 0.0f);
      const auto l2 = w.vertex(axis * hw + d1 * lipIn, axis, {1, 1}, silver, 0.0f);
      const auto l3 = w.vertex(axis * hw + d0 * lipIn, axis, {0, 1}, silver, 0.0f);
      w.triangle(l0, l1, l2);
      w.triangle(l0, l2, l3);
      // Five spokes: two segments in five-and-a-bit are spoke, the rest the dark well.
      const float turn = std::fmod(static_cast<float>(i) * 5.0f / static_cast<float>(n), 1.0f);
      const glm::vec3 face = turn < 0.4f ? silver : well;
      const auto f0 = w.vertex(axis * hw + d0 * lipIn, axis, {0, 0}, face, 0.0f);
      const auto f1 = w.vertex(axis * hw + d1 * lipIn, axis, {1, 0}, face, 0.0f);
      const auto f2 = w.vertex(axis * hw + d1 * capR, axis, {1, 1}, face, 0.0f);
      const auto f3 = w.vertex(axis * hw + d0 * capR, axis, {0, 1}, face, 0.0f);
      w.triangle(f0, f1, f2);
      w.triangle(f0, f2, f3);
      const auto c = w.vertex(axis * hw, axis, {0.5f, 0.5f}, silver, 0.0f);
      const auto c0 = w.vertex(axis * hw + d0 * capR, axis, {0, 0}, silver, 0.0f);
      const auto c1 = w.vertex(axis * hw + d1 * capR, axis, {1, 0}, silver, 0.0f);
      w.triangle(c, c0, c1);
    }
  }
  return out;
}

MeshData MeshBuilder::bevelBox(glm::vec3 size) {
  MeshData out;
  Writer w(out);
  const glm::vec3 h = size * 0.5f;
  const float b = std::min({size.x, size.y, size.z}) * 0.2f;
  const glm::vec3 in = h - glm::vec3(b);  // the flat faces' half extents
  // The six faces, each inset by the bevel on its four sides.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), c(0.0f), du(0.0f), dv(0.0f);
      n[axis] = s;
      c[axis] = s * h[axis];
      du[u] = in[u];
      dv[v] = in[v];
      w.quad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
  }
  // The twelve edge strips: along each axis, at the four corners of the other two.
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (float su : {-1.0f, 1.0f}) {
      for (float sv : {-1.0f, 1.0f}) {
        glm::vec3 n(0.0f), a(0.0f), c(0.0f), along(0.0f);
        n[u] = su;
        n[v] = sv;
        a[u] = su * h[u];  // on the u face, at the v bevel's edge
        a[v] = sv * in[v];
        c[u] = su * in[u];  // on the v face
        c[v] = sv * h[v];
        along[axis] = in[axis];
        w.quad(a - along, a + along, c + along, c - along, glm::normalize(n));
      }
    }
  }
  // The eight corner triangles.
  for (float sx : {-1.0f, 1.0f}) {
    for (float sy : {-1.0f, 1.0f}) {
      for (float sz : {-1.0f, 1.0f}) {
        const glm::vec3 n = glm::normalize(glm::vec3(sx, sy, sz));
        const auto p0 = w.vertex({sx * h.x, sy * in.y, sz * in.z}, n, {0, 0});
        const auto p1 = w.vertex({sx * in.x, sy * h.y, sz * in.z}, n, {1, 0});
        const auto p2 = w.vertex({sx * in.x, sy * in.y, sz * h.z}, n, {0, 1});
        w.triangle(p0, p1, p2);
      }
    }
  }
  return out;
}

MeshData MeshBuilder::wheelArch(float width, float diameter) {
  MeshData out;
  Writer w(out);
  const float outer = diameter * 0.5f, inner = outer * (5.0f / 6.0f), hw = width * 0.5f;
  // From a little in front of the axle, over the top, to a little behind it.
  const float from = glm::radians(-12.0f), to = glm::radians(192.0f);
  const int n = kRoundSegments / 2;
  auto dir = [](float a) { return glm::vec3(0.0f, std::sin(a), std::cos(a)); };
  for (int i = 0; i < n; ++i) {
    const float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(n);
    const float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(n);
    const glm::vec3 d0 = dir(a0), d1 = dir(a1);
    const glm::vec3 l(-hw, 0, 0), r(hw, 0, 0);
    // Outside and the underside over the tyre.
    w.quad(l + d0 * outer, r + d0 * outer, r + d1 * outer, l + d1 * outer, glm::normalize(d0 + d1));
    w.quad(l + d0 * inner, r + d0 * inner, r + d1 * inner, l + d1 * inner, -glm::normalize(d0 + d1));
    // The two sides.
    w.quad(l + d0 * inner, l + d0 * outer, l + d1 * outer, l + d1 * inner, {-1, 0, 0});
    w.quad(r + d0 * inner, r + d0 * outer, r + d1 * outer, r + d1 * inner, {1, 0, 0});
  }
  // The two ends, facing along the tube away from it.
  for (float a : {from, to}) {
    const glm::vec3 d = dir(a);
    const glm::vec3 tangent(0.0f, std::cos(a), -std::sin(a));  // the way the angle grows
    const glm::vec3 n = a == from ? -tangent : tangent;
    w.quad(glm::vec3(-hw, 0, 0) + d * inner, glm::vec3(hw, 0, 0) + d * inner, glm::vec3(hw, 0, 0) + d * outer,
           glm::vec3(-hw, 0, 0) + d * outer, n);
  }
  return out;
}

MeshData MeshBuilder::skyDome() {
  MeshData out;
  // Rings close together near the horizon, where the haze changes fastest.
  static constexpr float kElevations[] = {-20, -8, -3, 0, 1.5f, 3, 5, 7.5f, 10, 14, 20, 28, 38, 50, 64, 78, 90};
  constexpr int kAround = 48;
  auto smooth = [](float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  };
  for (float e : kElevations) {
    const float elevation = glm::radians(e);
    const float y = std::sin(elevation), r = std::cos(elevation);
    for (int i = 0; i <= kAround; ++i) {
      const float u = static_cast<float>(i) / kAround;
      const float a = kTwoPi * u;
      const glm::vec3 dir(r * std::sin(a), y, r * std::cos(a));
      // The horizon's colour gathers in the lowest ten degrees or so, as in
      // a real sky; the zenith's colour fills the rest.
      // Kept off the very edges: a repeating texture filters the first row
      // with the last.
      const float v = std::clamp(1.0f - std::pow(1.0f - std::max(y, 0.0f), 5.0f), 0.02f, 0.98f);
      out.vertices.push_back({dir, -dir, {u, v}, {smooth(y / 0.12f), smooth(-y / 0.08f), 0.0f}, 1.0f});
    }
  }
  const std::uint32_t ring = kAround + 1;
  for (std::uint32_t k = 0; k + 1 < std::size(kElevations); ++k) {
    for (std::uint32_t i = 0; i < kAround; ++i) {
      const std::uint32_t a = k * ring + i, b = a + 1, c = a + ring, d = c + 1;
      out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
    }
  }
  return out;
}

}  // namespace desktop
