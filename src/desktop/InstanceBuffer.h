#pragma once
// Per-copy placements for instanced draws: one record a drawn copy, written
// once a pass, so that every copy of a mesh with one material (a row of
// cones, the trees of a level) is a single draw. Attribute locations: 5..8
// the model matrix (local to world), 9..11 the normal matrix.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

namespace desktop {

struct InstanceRecord {
  glm::mat4 model{1.0f};
  glm::mat3 normal{1.0f};
};

class InstanceBuffer {
public:
  static constexpr unsigned kFirstLocation = 5;
  static constexpr unsigned kLocations = 7;

  InstanceBuffer();
  ~InstanceBuffer();
  InstanceBuffer(const InstanceBuffer&) = delete;
  InstanceBuffer& operator=(const InstanceBuffer&) = delete;

  /// Replaces the records (the GL keeps drawing from the old ones until done).
  void upload(const std::vector<InstanceRecord>& records);
  /// Turns the bound vertex array's instance attributes on (once per array).
  static void enableAttributes();
  /// Points the bound vertex array's instance attributes at record `first`.
  void bindAttributes(std::size_t first) const;
  /// Unique to this buffer for the life of the process (a GL name is reused
  /// once deleted): what a vertex array remembers it was pointed at.
  std::uint64_t serial() const { return serial_; }

private:
  unsigned buffer_ = 0;
  std::uint64_t serial_ = 0;
};

}  // namespace desktop
