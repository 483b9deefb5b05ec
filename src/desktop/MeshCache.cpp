#include "desktop/MeshCache.h"

#include "desktop/MeshBuilder.h"

namespace desktop {

const GpuMesh& MeshCache::get(const engine::Mesh& mesh) {
  if (mesh.kind == engine::Mesh::Kind::Custom) {
    auto it = custom_.find(mesh.geometry.get());
    if (it != custom_.end()) return *it->second.gpu;
    auto gpu = std::make_unique<GpuMesh>(MeshBuilder::build(mesh));
    return *custom_.emplace(mesh.geometry.get(), CustomEntry{mesh.geometry, std::move(gpu)}).first->second.gpu;
  }
  const Key key{static_cast<int>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z};
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return *it->second;
  auto gpu = std::make_unique<GpuMesh>(MeshBuilder::build(mesh));
  return *meshes_.emplace(key, std::move(gpu)).first->second;
}

void MeshCache::endFrame() {
  if (custom_.size() > kMaxEntries) custom_.clear();
  if (meshes_.size() > kMaxEntries) meshes_.clear();
}

}  // namespace desktop
