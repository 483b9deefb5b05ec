/*
 * Keeps the matrices of instanced draws in one GL buffer and points vertex arrays at them.
 * upload() fills the buffer, enableAttributes() prepares the bound vertex array once, and
 * bindAttributes() picks the starting record, so several batches can share one upload. The GL
 * context must be current throughout, from constructor to destructor.
 */
#include "desktop/InstanceBuffer.h"

#include <cstddef>
#include <cstdint>

#include <epoxy/gl.h>

namespace desktop {

namespace {
std::uint64_t lastSerial = 0;  // buffers are made on the GL thread only
}  // namespace

// Serials start at 1, so 0 matches no buffer.
InstanceBuffer::InstanceBuffer() : serial_(++lastSerial) { glGenBuffers(1, &buffer_); }

InstanceBuffer::~InstanceBuffer() { glDeleteBuffers(1, &buffer_); }

void InstanceBuffer::upload(const std::vector<InstanceRecord>& records) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(records.size() * sizeof(InstanceRecord));
  // A fresh store each pass: the driver need not wait for draws still
  // reading the last one.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, records.data());
}

void InstanceBuffer::enableAttributes() {
  for (unsigned location = kFirstLocation; location < kFirstLocation + kLocations; ++location) {
    glEnableVertexAttribArray(location);
    // Divisor 1 advances the attribute once an instance, not once a vertex.
    glVertexAttribDivisor(location, 1);
  }
}

void InstanceBuffer::bindAttributes(std::size_t first) const {
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceRecord));
  // With glm's default packing a record is 64 + 36 = 100 bytes, so first = 3 starts at byte 300.
  const std::size_t base = first * sizeof(InstanceRecord);
  auto column = [&](GLuint location, GLint size, std::size_t offset) {
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offset));
  };
  for (unsigned c = 0; c < 4; ++c) column(kFirstLocation + c, 4, offsetof(InstanceRecord, model) + c * sizeof(glm::vec4));
  for (unsigned c = 0; c < 3; ++c) column(kFirstLocation + 4 + c, 3, offsetof(InstanceRecord, normal) + c * sizeof(glm::vec3));
}

}  // namespace desktop
