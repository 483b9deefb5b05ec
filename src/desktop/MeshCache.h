#pragma once
// GPU meshes of the built-in solids, built once per kind and size, and of
// the game's own geometries, built once per geometry. A mesh's extent is
// known without uploading it: the standing pieces the static batcher merges
// are never drawn one by one, and are never uploaded alone.

#include <map>
#include <memory>
#include <tuple>

#include "desktop/Aabb.h"
#include "desktop/GpuMesh.h"
#include "platform/engine/render/Mesh.h"

namespace desktop {

class MeshCache {
public:
  /// More distinct sizes than this at the end of a frame and the cache
  /// starts again, so a scene that animates a mesh's size cannot grow it
  /// without bound.
  static constexpr std::size_t kMaxEntries = 4096;

  /// Stays valid until endFrame(): a frame may hold the meshes it draws.
  const GpuMesh& get(const engine::Mesh& mesh);
  /// The mesh's extent in its own space, the same box get(mesh).bounds()
  /// gives, without uploading it. Valid until endFrame().
  const Aabb& bounds(const engine::Mesh& mesh);
  /// The mesh's coarse stand-in for copies a few pixels tall
  /// (MeshSimplifier), or the mesh itself where merging saves little.
  /// Valid as long as get()'s.
  const GpuMesh& coarse(const engine::Mesh& mesh);
  void endFrame();
  std::size_t size() const { return meshes_.size() + custom_.size(); }
  /// Meshes uploaded to the GPU.
  std::size_t uploaded() const;

private:
  struct Entry {
    Aabb bounds;
    std::unique_ptr<GpuMesh> gpu;  ///< null until drawn
  };
  using Key = std::tuple<int, float, float, float>;
  std::map<Key, Entry> meshes_;
  struct CustomEntry {
    /// Held so that the address that keys the entry is never reused by another geometry.
    std::shared_ptr<const engine::MeshGeometry> geometry;
    Entry entry;
  };
  std::map<const engine::MeshGeometry*, CustomEntry> custom_;

  Entry& entryOf(const engine::Mesh& mesh);
  /// By the full mesh's address: null where it serves as its own stand-in.
  std::map<const GpuMesh*, std::unique_ptr<GpuMesh>> coarse_;
};

}  // namespace desktop
