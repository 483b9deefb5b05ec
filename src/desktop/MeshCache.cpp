#include "desktop/MeshCache.h"

#include <glm/common.hpp>

#include "desktop/MeshBuilder.h"
#include "desktop/MeshSimplifier.h"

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

namespace {

/// Cells along a stand-in's longest side: a copy drawn with it is at most a
/// few pixels tall, so a cell is under a pixel.
constexpr int kCoarseCells = 5;

}  // namespace

const GpuMesh& MeshCache::coarse(const engine::Mesh& mesh) {
  const GpuMesh& full = get(mesh);
  auto it = coarse_.find(&full);
  if (it == coarse_.end()) {
    const MeshData data = MeshBuilder::build(mesh);
    MeshData merged = MeshSimplifier::clustered(data, kCoarseCells);
    std::unique_ptr<GpuMesh> gpu;
    // Worth a mesh of its own only at half the triangles or fewer, and
    // never one that lost its shape (a flat thing merged to nothing).
    if (merged.indices.size() * 2 <= data.indices.size() && merged.indices.size() >= 3 * 8) {
      gpu = std::make_unique<GpuMesh>(merged);
    }
    it = coarse_.emplace(&full, std::move(gpu)).first;
  }
  return it->second ? *it->second : full;
}

void MeshCache::endFrame() {
  const bool restart = custom_.size() > kMaxEntries || meshes_.size() > kMaxEntries;
  if (custom_.size() > kMaxEntries) custom_.clear();
  if (meshes_.size() > kMaxEntries) meshes_.clear();
  // Keyed by the full meshes' addresses: they go when those may.
  if (restart) coarse_.clear();
}

}  // namespace desktop
