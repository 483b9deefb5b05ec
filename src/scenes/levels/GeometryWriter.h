#pragma once
// Appends vertices and triangles to a MeshGeometry, winding each triangle so
// it faces the way its vertex normals point, whatever order it comes in.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/render/MeshGeometry.h"

namespace scenes {

class GeometryWriter {
public:
  explicit GeometryWriter(engine::MeshGeometry& out) : out_(out) {}

  std::uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec3 color = glm::vec3(1.0f), float paint = 1.0f);
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// Corners in order round the edge; each corner may have its own normal
  /// (a curved surface) and texture coordinate.
  void quad(const glm::vec3 (&p)[4], const glm::vec3 (&n)[4], const glm::vec2 (&uv)[4], glm::vec3 color = glm::vec3(1.0f),
            float paint = 1.0f);
  /// A flat quad with one normal.
  void flatQuad(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3, glm::vec3 normal, glm::vec3 color = glm::vec3(1.0f),
                float paint = 1.0f);
  /// A cone or cylinder about the local y axis from `base` up by `height`,
  /// radii at the bottom and top (0 at the top: a cone), capped.
  void frustum(glm::vec3 base, float bottomRadius, float topRadius, float height, int sides, glm::vec3 color,
               float paint = 0.0f);
  /// An ellipsoid by its centre and radii; `roughness` (0..0.4) dents its
  /// surface the same way each time for the same `seed` (a rock, a bush).
  /// `rings` from pole to pole and `sides` round it: fewer for the many small
  /// things seen only in passing.
  void ellipsoid(glm::vec3 centre, glm::vec3 radii, glm::vec3 color, float paint = 0.0f, float roughness = 0.0f,
                 unsigned seed = 0, int rings = 8, int sides = 12);
  /// An axis-aligned box by its centre and full size.
  void box(glm::vec3 centre, glm::vec3 size, glm::vec3 color, float paint = 0.0f);

private:
  engine::MeshGeometry& out_;
};

}  // namespace scenes
