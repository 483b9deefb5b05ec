#include "desktop/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "desktop/GpuMesh.h"
#include "desktop/MeshBuilder.h"
#include "desktop/MeshData.h"
#include "platform/engine/SideBySide.h"
#include "platform/engine/render/MeshRenderer.h"

namespace desktop {
namespace {

using Cell = std::pair<int, int>;

Cell cellOf(const Aabb& world) {
  const glm::vec3 c = world.centre();
  return {static_cast<int>(std::floor(c.x / StaticBatcher::kCellSize)),
          static_cast<int>(std::floor(c.z / StaticBatcher::kCellSize))};
}

Aabb joined(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

/// Appends `piece` carried into the world by `model`; with `positionsOnly`
/// the rest of each vertex is left as is (the shadow pass reads positions alone).
void append(MeshData& into, const MeshData& piece, const glm::mat4& model, bool positionsOnly) {
  const auto base = static_cast<std::uint32_t>(into.vertices.size());
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
  for (MeshVertex v : piece.vertices) {
    v.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
    if (!positionsOnly) v.normal = normalMatrix * v.normal;
    into.vertices.push_back(v);
  }
  for (std::uint32_t i : piece.indices) into.indices.push_back(base + i);
}

}  // namespace

StaticBatcher::StaticBatcher() = default;
StaticBatcher::~StaticBatcher() = default;

bool StaticBatcher::unchanged(const std::vector<Piece>& pieces) const {
  if (pieces.size() != seen_.size()) return false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Seen& s = seen_[i];
    const engine::MeshRenderer& r = *pieces[i].renderer;
    if (s.renderer != &r || !(s.handle == r.handle()) || s.material != r.material.get() || s.castShadows != r.castShadows ||
        s.model != pieces[i].placed->model || s.world.min != pieces[i].placed->world.min ||
        s.world.max != pieces[i].placed->world.max) {
      return false;
    }
  }
  return true;
}

void StaticBatcher::update(const std::vector<Piece>& pieces) {
  if (unchanged(pieces)) return;
  rebuild(pieces);
}

void StaticBatcher::rebuild(const std::vector<Piece>& pieces) {
  ++rebuilds_;
  seen_.clear();
  batches_.clear();
  casters_.clear();
  /// One merged mesh's pieces, in the order they come; filled afterwards.
  struct Pending {
    std::shared_ptr<engine::Material> material;
    std::vector<std::size_t> members;  ///< indices into `pieces`
    MeshData data;
    Aabb world;
  };
  // Ordered maps: the same level merges into the same batches in the same order.
  std::map<std::tuple<Cell, std::size_t>, Pending> drawn;
  std::map<std::tuple<Cell, bool>, Pending> casting;
  std::map<const engine::Material*, std::size_t> materialOrder;
  // A piece's mesh is built once for all its copies.
  std::map<std::tuple<int, float, float, float, const void*>, MeshData> built;
  std::vector<const MeshData*> dataOf(pieces.size(), nullptr);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    const engine::MeshRenderer& r = *p.renderer;
    seen_.push_back({&r, r.handle(), r.material.get(), p.placed->model, p.placed->world, r.castShadows});
    const engine::Mesh& mesh = r.mesh;
    const auto key = std::make_tuple(static_cast<int>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z,
                                     static_cast<const void*>(mesh.geometry.get()));
    auto it = built.find(key);
    if (it == built.end()) it = built.emplace(key, MeshBuilder::build(mesh)).first;
    const MeshData& data = it->second;
    if (data.indices.empty()) continue;
    dataOf[i] = &data;
    const Cell cell = cellOf(p.placed->world);
    const std::size_t order = materialOrder.try_emplace(r.material.get(), materialOrder.size()).first->second;
    Pending& batch = drawn[{cell, order}];
    batch.world = batch.members.empty() ? p.placed->world : joined(batch.world, p.placed->world);
    batch.material = r.material;
    batch.members.push_back(i);
    // The ground receives shadows, it does not cast them.
    if (!r.castShadows || mesh.kind == engine::Mesh::Kind::Plane) continue;
    const glm::vec3 extent = p.placed->world.max - p.placed->world.min;
    const bool large = std::max({extent.x, extent.y, extent.z}) >= kLargeCaster;
    Pending& c = casting[{cell, large}];
    c.world = c.members.empty() ? p.placed->world : joined(c.world, p.placed->world);
    c.members.push_back(i);
  }
  // Each merged mesh is filled alone from its own pieces, so the meshes are
  // the same whichever thread filled them; only the upload needs this one.
  std::vector<std::pair<Pending*, bool>> work;  // the mesh, positions only
  for (auto& [key, b] : drawn) work.emplace_back(&b, false);
  for (auto& [key, c] : casting) work.emplace_back(&c, true);
  engine::sideBySide(work.size(), [&](std::size_t w) {
    Pending& into = *work[w].first;
    std::size_t vertices = 0, indices = 0;
    for (std::size_t i : into.members) vertices += dataOf[i]->vertices.size(), indices += dataOf[i]->indices.size();
    into.data.vertices.reserve(vertices);
    into.data.indices.reserve(indices);
    for (std::size_t i : into.members) append(into.data, *dataOf[i], pieces[i].placed->model, work[w].second);
  });
  for (auto& [key, b] : drawn) {
    batches_.push_back({std::move(b.material), std::make_unique<GpuMesh>(b.data), b.world, b.members.size()});
  }
  for (auto& [key, c] : casting) casters_.push_back({std::make_unique<GpuMesh>(c.data), c.world, std::get<1>(key)});
}

}  // namespace desktop
