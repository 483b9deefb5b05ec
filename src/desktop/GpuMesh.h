#pragma once
// A mesh uploaded to the GPU: vertex array, vertex buffer and index buffer.
// Attribute locations: 0 position, 1 normal, 2 uv, 3 colour, 4 paint; an
// instanced draw adds its placements from an InstanceBuffer.

#include <cstddef>
#include <cstdint>

#include "desktop/Aabb.h"
#include "desktop/MeshData.h"

namespace desktop {

class InstanceBuffer;

class GpuMesh {
public:
  explicit GpuMesh(const MeshData& data);
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  void draw() const;
  /// Draws `count` copies placed by the buffer's records from `first` on;
  /// of each, `triangles` triangles from `firstTriangle` on (all by default).
  void drawInstanced(const InstanceBuffer& instances, std::size_t first, std::size_t count, std::size_t firstTriangle = 0,
                     std::size_t triangles = static_cast<std::size_t>(-1)) const;
  std::size_t triangleCount() const { return indexCount_ / 3; }
  /// The vertices' extent, object space.
  const Aabb& bounds() const { return bounds_; }

private:
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexCount_ = 0;
  Aabb bounds_;
  /// The vertex array's instance attributes are on (set at the first instanced draw:
  /// an array switched on with no buffer behind it would fail a plain draw).
  mutable bool instanced_ = false;
  /// The buffer and record the instance attributes point at now: a draw from
  /// the same ones sets no pointers again (each is a checked call in a browser).
  mutable std::uint64_t pointedSerial_ = 0;
  mutable std::size_t pointedFirst_ = 0;
};

}  // namespace desktop
