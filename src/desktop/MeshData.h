#pragma once
// Triangles of a mesh on the CPU, ready to upload. Every triangle winds so
// that (b - a) x (c - a) points out of the solid, along its vertex normals.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace desktop {

struct MeshVertex {
  glm::vec3 position{0.0f};  ///< metres, object space
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec2 uv{0.0f};
  /// Multiplies the surface colour: tread bands, panel lines.
  glm::vec3 color{1.0f};
  /// 1: the material's colour and texture show; 0: `color` alone (a wheel's
  /// silver hub stays silver whatever the tyre's material).
  float paint = 1.0f;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
};

}  // namespace desktop
