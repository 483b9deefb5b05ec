/*
 * Uploads mesh data into buffers recorded by one vertex array, then draws it whole or as instanced
 * copies of a range of its triangles. The vertex array keeps the attribute setup between draws, so
 * a draw binds it and sets only what differs from last time.
 */
#include "desktop/GpuMesh.h"

#include <algorithm>

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include "desktop/InstanceBuffer.h"

namespace desktop {

GpuMesh::GpuMesh(const MeshData& data) : indexCount_(data.indices.size()) {
  if (!data.vertices.empty()) {
    // Starts from a real vertex, so a mesh away from the origin does not get a box stretched to
    // reach it.
    bounds_ = {data.vertices.front().position, data.vertices.front().position};
    for (const MeshVertex& v : data.vertices) {
      bounds_.min = glm::min(bounds_.min, v.position);
      bounds_.max = glm::max(bounds_.max, v.position);
    }
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first; the draws then bind the
  // array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  auto attrib = [&](GLuint index, GLint count, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // Takes its data from the buffer bound to GL_ARRAY_BUFFER at this moment, here the vertex
    // buffer.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(MeshVertex, position));
  attrib(1, 3, offsetof(MeshVertex, normal));
  attrib(2, 2, offsetof(MeshVertex, uv));
  attrib(3, 3, offsetof(MeshVertex, color));
  attrib(4, 1, offsetof(MeshVertex, paint));
  glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::draw() const {
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace desktop

namespace desktop {

void GpuMesh::drawInstanced(const InstanceBuffer& instances, std::size_t first, std::size_t count, std::size_t firstTriangle,
                            std::size_t triangles) const {
  // The start is clamped first so the subtraction below cannot wrap. With 100 triangles, a start
  // of 90 and the default count leave 10; a start of 120 becomes 100, leaves 0 and draws nothing.
  firstTriangle = std::min(firstTriangle, triangleCount());
  triangles = std::min(triangles, triangleCount() - firstTriangle);
  if (count == 0 || triangles == 0) return;
  glBindVertexArray(vao_);
  if (!instanced_) {
    InstanceBuffer::enableAttributes();
    instanced_ = true;
  }
  if (instances.serial() != pointedSerial_ || first != pointedFirst_) {
    instances.bindAttributes(first);
    pointedSerial_ = instances.serial();
    pointedFirst_ = first;
  }
  // The offset is in bytes: triangle 10 starts at index 30, byte 120.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(triangles * 3), GL_UNSIGNED_INT,
                          reinterpret_cast<const void*>(firstTriangle * 3 * sizeof(std::uint32_t)), static_cast<GLsizei>(count));
}

}  // namespace desktop
