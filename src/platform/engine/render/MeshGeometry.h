#pragma once
// Triangles made by the game itself (a curved road, a tree) rather than one
// of the renderer's built-in solids. Shared and immutable once built: the
// renderer uploads each geometry once, however many objects draw it.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct MeshGeometry {
  struct Vertex {
    glm::vec3 position{0.0f};  ///< metres, object space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};        ///< texture repeats: 1 = one tile of the material's texture
    glm::vec3 color{1.0f};     ///< multiplies the surface colour
    /// 1: the material's colour and texture show; 0: `color` alone (a white
    /// edge line stays white whatever the road's material).
    float paint = 1.0f;
  };
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle, counter-clockwise seen from outside
};

}  // namespace engine
