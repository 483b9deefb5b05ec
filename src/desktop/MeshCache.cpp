#include "desktop/MeshCache.h"

#include <glm/common.hpp>

#include "desktop/MeshBuilder.h"

namespace desktop {
namespace {

/// The vertices' extent, as GpuMesh works it out from the same positions.
template <class Vertices>
Aabb extentOf(const Vertices& vertices) {
  Aabb box;
  if (vertices.empty()) return box;
  box = {vertices.front().position, vertices.front().position};
  for (const auto& v : vertices) {
    box.min = glm::min(box.min, v.position);
    box.max = glm::max(box.max, v.position);
  }
  return box;
}

}  // namespace

MeshCache::Entry& MeshCache::entryOf(const engine::Mesh& mesh) {
  if (mesh.kind == engine::Mesh::Kind::Custom) {
    auto it = custom_.find(mesh.geometry.get());
    if (it != custom_.end()) return it->second.entry;
    // A custom mesh's vertices are the geometry's, one for one.
    Aabb box = mesh.geometry ? extentOf(mesh.geometry->vertices) : Aabb{};
    return custom_.emplace(mesh.geometry.get(), CustomEntry{mesh.geometry, Entry{box, nullptr}}).first->second.entry;
  }
  const Key key{static_cast<int>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z};
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  return meshes_.emplace(key, Entry{extentOf(MeshBuilder::build(mesh).vertices), nullptr}).first->second;
}

const GpuMesh& MeshCache::get(const engine::Mesh& mesh) {
  Entry& e = entryOf(mesh);
  if (!e.gpu) e.gpu = std::make_unique<GpuMesh>(MeshBuilder::build(mesh));
  return *e.gpu;
}

const Aabb& MeshCache::bounds(const engine::Mesh& mesh) { return entryOf(mesh).bounds; }

std::size_t MeshCache::uploaded() const {
  std::size_t n = 0;
  for (const auto& [key, e] : meshes_) n += e.gpu ? 1 : 0;
  for (const auto& [key, e] : custom_) n += e.entry.gpu ? 1 : 0;
  return n;
}

void MeshCache::endFrame() {
  if (custom_.size() > kMaxEntries) custom_.clear();
  if (meshes_.size() > kMaxEntries) meshes_.clear();
}

}  // namespace desktop
