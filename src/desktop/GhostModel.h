#pragma once
// The ghost car in a handful of draws. The car model is some forty parts,
// and a draw costs more than its triangles on a software GL; so the parts
// that hang from the same transform (the body from the car, a tyre and its
// hub from their wheel) are merged into one mesh in that transform's space,
// built once and drawn with it wherever the wheel turns. A part whose mesh
// or place under its transform has changed since the last frame (a wheel
// the car places every frame) is drawn on its own; one that then stands
// still joins its group's mesh, which is built again once.

#include <map>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "desktop/GhostPainter.h"
#include "platform/engine/render/Mesh.h"

namespace engine {
class Transform;
}

namespace desktop {

class GpuMesh;
class MeshCache;

class GhostModel {
public:
  struct Piece {
    const GpuMesh* mesh = nullptr;
    glm::mat4 model{1.0f};
  };

  GhostModel();
  ~GhostModel();
  GhostModel(const GhostModel&) = delete;
  GhostModel& operator=(const GhostModel&) = delete;

  /// The ghost's pieces this frame, from the see-through ones of `parts`.
  /// Valid until the next call, or until `meshes` ends its frame.
  const std::vector<Piece>& pieces(const std::vector<GhostPainter::Part>& parts, MeshCache& meshes);

private:
  /// What a part is, and where it sits under its transform.
  struct PartKey {
    const void* renderer = nullptr;  ///< compared only, never followed
    engine::Mesh mesh;               ///< holds a custom geometry alive
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const PartKey& o) const;
  };
  struct Group {
    std::vector<PartKey> keys;        ///< every part, as it was last frame
    std::vector<PartKey> mergedKeys;  ///< the parts `merged` is made of
    std::unique_ptr<GpuMesh> merged;
  };

  std::map<const engine::Transform*, Group> groups_;
  std::vector<Piece> pieces_;
};

}  // namespace desktop
