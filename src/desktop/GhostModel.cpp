#include "desktop/GhostModel.h"

#include <algorithm>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "desktop/GpuMesh.h"
#include "desktop/MeshBuilder.h"
#include "desktop/MeshCache.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace desktop {
namespace {

/// More groups than a car has: past it the cache starts again (cars come and go).
constexpr std::size_t kMaxGroups = 64;

glm::mat4 localMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
  return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(glm::mat4(1.0f), scale);
}

}  // namespace

GhostModel::GhostModel() = default;
GhostModel::~GhostModel() = default;

bool GhostModel::PartKey::operator==(const PartKey& o) const {
  return renderer == o.renderer && mesh.kind == o.mesh.kind && mesh.size == o.mesh.size && mesh.geometry == o.mesh.geometry &&
         position == o.position && rotation == o.rotation && scale == o.scale;
}

const std::vector<GhostModel::Piece>& GhostModel::pieces(const std::vector<GhostPainter::Part>& parts, MeshCache& meshes) {
  pieces_.clear();
  // This frame's parts by the transform they hang from, in the order they come.
  std::vector<std::pair<const engine::Transform*, std::vector<const GhostPainter::Part*>>> byParent;
  for (const GhostPainter::Part& part : parts) {
    if (part.opaque) continue;
    const engine::Transform* parent = part.renderer->transform().parent();
    auto it = std::find_if(byParent.begin(), byParent.end(), [&](const auto& g) { return g.first == parent; });
    if (it == byParent.end()) it = byParent.insert(byParent.end(), {parent, {}});
    it->second.push_back(&part);
  }
  if (groups_.size() > kMaxGroups) groups_.clear();
  for (const auto& [parent, members] : byParent) {
    Group& group = groups_[parent];
    std::vector<PartKey> keys;
    keys.reserve(members.size());
    std::vector<PartKey> still;  // the parts that stand where they stood last frame
    for (const GhostPainter::Part* p : members) {
      const engine::Transform& t = p->renderer->transform();
      PartKey key{p->renderer, p->renderer->mesh, t.localPosition(), t.localRotation(), t.localScale()};
      const bool stood = parent && std::find(group.keys.begin(), group.keys.end(), key) != group.keys.end();
      if (stood) still.push_back(key);
      // Moved, new, or hanging from nothing: on its own this frame.
      else pieces_.push_back({&meshes.get(p->renderer->mesh), p->model});
      keys.push_back(std::move(key));
    }
    group.keys = std::move(keys);
    if (still.empty()) continue;
    if (!group.merged || still != group.mergedKeys) {
      MeshData merged;
      for (const PartKey& key : still) {
        const MeshData part = MeshBuilder::build(key.mesh);
        const glm::mat4 m = localMatrix(key.position, key.rotation, key.scale);
        const glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
        const auto base = static_cast<std::uint32_t>(merged.vertices.size());
        for (MeshVertex v : part.vertices) {
          v.position = glm::vec3(m * glm::vec4(v.position, 1.0f));
          v.normal = glm::normalize(n * v.normal);
          merged.vertices.push_back(v);
        }
        for (std::uint32_t i : part.indices) merged.indices.push_back(base + i);
      }
      group.merged = std::make_unique<GpuMesh>(merged);
      group.mergedKeys = std::move(still);
    }
    // The group's place at the ghost: where its transform is, carried there.
    pieces_.push_back({group.merged.get(), members.front()->carry * parent->localToWorld()});
  }
  return pieces_;
}

}  // namespace desktop
