#pragma once
// Each mesh renderer's world matrix and world box, kept between frames and
// worked out again only when its transform (or an ancestor's) or its mesh
// changes: a level's thousands of standing pieces cost a lookup a frame,
// not a walk up their parents and a box carried through a matrix.

#include <cstdint>
#include <unordered_map>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "desktop/Aabb.h"
#include "platform/engine/Object.h"

namespace engine {
class MeshRenderer;
class Transform;
struct MeshGeometry;
}

namespace desktop {

class RenderBounds {
public:
  struct Placed {
    glm::mat4 model{1.0f};  ///< local to world
    Aabb world;
  };

  /// The renderer's placement; `localBox` is its mesh's box in its own space.
  const Placed& of(const engine::MeshRenderer& renderer, const Aabb& localBox);
  /// Ends a frame: now and then forgets renderers not asked about lately
  /// (destroyed, or hidden for a while).
  void endFrame();
  std::size_t size() const { return entries_.size(); }

private:
  struct Entry {
    engine::Handle handle;  ///< tells a new renderer at a reused address
    std::uint64_t stamp = 0;
    const engine::Transform* parent = nullptr;
    int kind = -1;
    glm::vec3 size{0.0f};
    const engine::MeshGeometry* geometry = nullptr;
    std::uint64_t lastFrame = 0;
    Placed placed;
  };
  std::unordered_map<const engine::MeshRenderer*, Entry> entries_;
  std::uint64_t frame_ = 1;
};

}  // namespace desktop
