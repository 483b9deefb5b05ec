#pragma once
// GPU meshes of the built-in solids, built once per kind and size, and of
// the game's own geometries, built once per geometry.

#include <map>
#include <memory>
#include <tuple>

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
  /// The mesh's coarse stand-in for copies a few pixels tall
  /// (MeshSimplifier), or the mesh itself where merging saves little.
  /// Valid as long as get()'s.
  const GpuMesh& coarse(const engine::Mesh& mesh);
  void endFrame();
  std::size_t size() const { return meshes_.size() + custom_.size(); }

private:
  using Key = std::tuple<int, float, float, float>;
  std::map<Key, std::unique_ptr<GpuMesh>> meshes_;
  struct CustomEntry {
    /// Held so that the address that keys the entry is never reused by another geometry.
    std::shared_ptr<const engine::MeshGeometry> geometry;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::map<const engine::MeshGeometry*, CustomEntry> custom_;
  /// By the full mesh's address: null where it serves as its own stand-in.
  std::map<const GpuMesh*, std::unique_ptr<GpuMesh>> coarse_;
};

}  // namespace desktop
