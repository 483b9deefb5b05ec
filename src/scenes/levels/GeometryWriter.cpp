/*
 * Turns simple solids into vertices and triangle indices appended to one mesh. Boxes and the sides
 * of cones and cylinders go through quads, which split into two triangles; caps and ellipsoids
 * hand over their triangles directly. Whichever way they come, triangles end in the same step,
 * which drops collapsed ones and sets the winding from the vertex normals, so the shapes need
 * correct normals but not a careful corner order. What the mesh already holds is kept, so several
 * solids can be built into it one after another.
 */
#include "scenes/levels/GeometryWriter.h"

#include <algorithm>

#include <cmath>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace scenes {

// The index counts from the start of the whole mesh, not of the current solid. Equal corners are
// not merged, so faces that meet at an edge can keep different normals.
std::uint32_t GeometryWriter::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 color, float paint) {
  out_.vertices.push_back({p, n, uv, color, paint});
  return static_cast<std::uint32_t>(out_.vertices.size() - 1);
}

void GeometryWriter::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const auto& va = out_.vertices[a];
  const auto& vb = out_.vertices[b];
  const auto& vc = out_.vertices[c];
  const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // The cross product's length is twice the area, so this drops triangles under about 5e-7 in
  // area, such as the collapsed half of a quad at a cone's tip. Their vertices stay in the mesh,
  // unused.
  if (glm::dot(face, face) < 1e-12f) return;  // degenerate
  // The three normals are summed because they may differ on a curved surface; swapping two corners
  // turns the triangle over.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
  out_.indices.insert(out_.indices.end(), {a, b, c});
}

void GeometryWriter::quad(const glm::vec3 (&p)[4], const glm::vec3 (&n)[4], const glm::vec2 (&uv)[4], glm::vec3 color,
                          float paint) {
  std::uint32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = vertex(p[i], n[i], uv[i], color, paint);
  triangle(v[0], v[1], v[2]);
  triangle(v[0], v[2], v[3]);
}

void GeometryWriter::flatQuad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal, glm::vec3 color,
                              float paint) {
  quad({p0, p1, p2, p3}, {normal, normal, normal, normal}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, color, paint);
}

void GeometryWriter::frustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides,
                             glm::vec3 color, float paint) {
  // The normal's upward part is the radius lost per unit of height: 0.25 to 0.15 over 1.6 gives
  // 0.0625. The lower bound on height avoids dividing by zero.
  const float slope = (bottomRadius - topRadius) / std::max(height, 1e-4f);
  const glm::vec3 top = base + glm::vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
    const glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    const glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0)), n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
    const glm::vec2 uv0(static_cast<float>(i) / static_cast<float>(sides), 0), uv1(static_cast<float>(i + 1) / static_cast<float>(sides), 0);
    quad({base + d0 * bottomRadius, base + d1 * bottomRadius, top + d1 * topRadius, top + d0 * topRadius},
         {n0, n1, n1, n0}, {uv0, uv1, uv1 + glm::vec2(0, 1), uv0 + glm::vec2(0, 1)}, color, paint);
    // The caps need vertices of their own, since their normals point straight down or up while the
    // side's point outward.
    const std::uint32_t c = vertex(base, {0, -1, 0}, {0.5f, 0.5f}, color, paint);
    triangle(c, vertex(base + d1 * bottomRadius, {0, -1, 0}, {0, 0}, color, paint),
             vertex(base + d0 * bottomRadius, {0, -1, 0}, {1, 0}, color, paint));
    if (topRadius > 0) {
      const std::uint32_t t = vertex(top, {0, 1, 0}, {0.5f, 0.5f}, color, paint);
      triangle(t, vertex(top + d0 * topRadius, {0, 1, 0}, {0, 0}, color, paint),
               vertex(top + d1 * topRadius, {0, 1, 0}, {1, 0}, color, paint));
    }
  }
}

void GeometryWriter::ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec3 color, float paint, float roughness,
                               unsigned seed, int rings, int sides) {
  const int kRings = std::max(rings, 2), kSides = std::max(sides, 3);
  // Scales a point towards the centre by at most `roughness`, so dents never pass the given radii.
  // The poles stay undented so that their columns meet in one point, and `side % kSides` gives the
  // last column the first one's dent, which keeps the seam closed.
  auto dent = [&](int ring, int side) {
    if (roughness <= 0 || ring == 0 || ring == kRings) return 1.0f;
    unsigned h = seed * 2654435761u ^ static_cast<unsigned>(ring * 73856093) ^ static_cast<unsigned>((side % kSides) * 19349663);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 1.0f - roughness * static_cast<float>(h % 1000) / 1000.0f;
  };
  std::vector<std::uint32_t> prev;
  for (int r = 0; r <= kRings; ++r) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(kRings);
    std::vector<std::uint32_t> ring;
    // One column more than there are sides: the last repeats the first's position with u = 1. With
    // 4 rings and 7 sides that makes 5 rows of 8, 40 vertices.
    for (int k = 0; k <= kSides; ++k) {
      const float theta = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(kSides);
      const glm::vec3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
      const glm::vec3 p = centre + d * radii * dent(r, k);
      // This is the smooth ellipsoid's normal, leaving the dents out; the lower bound guards
      // against a zero radius.
      ring.push_back(vertex(p, glm::normalize(d / glm::max(radii, glm::vec3(1e-3f))),
                            {static_cast<float>(k) / static_cast<float>(kSides), static_cast<float>(r) / static_cast<float>(kRings)}, color, paint));
    }
    if (!prev.empty()) {
      for (int k = 0; k < kSides; ++k) {
        triangle(prev[k], prev[k + 1], ring[k + 1]);
        triangle(prev[k], ring[k + 1], ring[k]);
      }
    }
    prev = std::move(ring);
  }
}

void GeometryWriter::box(glm::vec3 centre, glm::vec3 size, glm::vec3 color, float paint) {
  const glm::vec3 h = size * 0.5f;
  // Each row is the outward normal and the face's two edge directions. Some pairs wind inward, as
  // z then y does for +x, and rely on the swap in `triangle`.
  const glm::vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const glm::vec3 c = centre + f[0] * h, u = f[1] * h, v = f[2] * h;
    flatQuad(c - u - v, c + u - v, c + u + v, c - u + v, f[0], color, paint);
  }
}

}  // namespace scenes
