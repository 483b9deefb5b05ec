#include "desktop/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/common.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "desktop/GpuMesh.h"
#include "desktop/MeshBuilder.h"
#include "desktop/MeshData.h"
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

namespace {

bool sameSeen(const engine::MeshRenderer* renderer, engine::Handle handle, const engine::Material* material, bool castShadows,
              const glm::mat4& model, const Aabb& world, const engine::MeshRenderer& r, const RenderBounds::Placed& placed) {
  return renderer == &r && handle == r.handle() && material == r.material.get() && castShadows == r.castShadows &&
         model == placed.model && world.min == placed.world.min && world.max == placed.world.max;
}

}  // namespace

bool StaticBatcher::unchanged(const std::vector<Piece>& pieces) const {
  if (pieces.size() != seen_.size()) return false;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Seen& s = seen_[i];
    if (!sameSeen(s.renderer, s.handle, s.material, s.castShadows, s.model, s.world, *pieces[i].renderer, *pieces[i].placed)) {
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
  // Each cell's pieces, in the order they came.
  std::map<Cell, std::vector<const Piece*>> byCell;
  for (const Piece& p : pieces) {
    const engine::MeshRenderer& r = *p.renderer;
    seen_.push_back({&r, r.handle(), r.material.get(), p.placed->model, p.placed->world, r.castShadows});
    byCell[cellOf(p.placed->world)].push_back(&p);
  }
  // A piece's mesh is built once for all its copies.
  std::map<std::tuple<int, float, float, float, const void*>, MeshData> built;
  std::map<Cell, CellMerge> cells;
  for (const auto& [cell, inCell] : byCell) {
    CellMerge merge;
    for (const Piece* p : inCell) {
      const engine::MeshRenderer& r = *p->renderer;
      merge.seen.push_back({&r, r.handle(), r.material.get(), p->placed->model, p->placed->world, r.castShadows});
    }
    // A cell whose pieces are all as they were keeps its merged meshes.
    if (const auto old = cells_.find(cell); old != cells_.end() && old->second.seen.size() == inCell.size()) {
      bool same = true;
      for (std::size_t i = 0; i < inCell.size() && same; ++i) {
        const Seen& s = old->second.seen[i];
        same = sameSeen(s.renderer, s.handle, s.material, s.castShadows, s.model, s.world, *inCell[i]->renderer, *inCell[i]->placed);
      }
      if (same) {
        cells.emplace(cell, std::move(old->second));
        continue;
      }
    }
    ++cellsMerged_;
    struct Pending {
      std::shared_ptr<engine::Material> material;
      MeshData data;
      Aabb world;
      std::size_t pieces = 0;
    };
    struct PendingCasters {
      MeshData data;
      Aabb world;
    };
    // In the order the cell's materials first come: the same level merges
    // into the same batches in the same order.
    std::vector<Pending> drawn;
    std::map<const engine::Material*, std::size_t> materialOrder;
    std::map<bool, PendingCasters> casting;
    for (const Piece* p : inCell) {
      const engine::MeshRenderer& r = *p->renderer;
      const engine::Mesh& mesh = r.mesh;
      const auto key = std::make_tuple(static_cast<int>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z,
                                       static_cast<const void*>(mesh.geometry.get()));
      auto it = built.find(key);
      if (it == built.end()) it = built.emplace(key, MeshBuilder::build(mesh)).first;
      const MeshData& data = it->second;
      if (data.indices.empty()) continue;
      const auto [order, added] = materialOrder.try_emplace(r.material.get(), drawn.size());
      if (added) drawn.emplace_back();
      Pending& batch = drawn[order->second];
      batch.world = batch.pieces == 0 ? p->placed->world : joined(batch.world, p->placed->world);
      batch.material = r.material;
      ++batch.pieces;
      append(batch.data, data, p->placed->model, false);
      // The ground receives shadows, it does not cast them.
      if (!r.castShadows || mesh.kind == engine::Mesh::Kind::Plane) continue;
      const glm::vec3 extent = p->placed->world.max - p->placed->world.min;
      const bool large = std::max({extent.x, extent.y, extent.z}) >= kLargeCaster;
      PendingCasters& c = casting[large];
      c.world = c.data.vertices.empty() ? p->placed->world : joined(c.world, p->placed->world);
      append(c.data, data, p->placed->model, true);
    }
    for (Pending& b : drawn) {
      if (b.pieces > 0) merge.batches.push_back({std::move(b.material), std::make_shared<GpuMesh>(b.data), b.world, b.pieces});
    }
    for (auto& [large, c] : casting) merge.casters.push_back({std::make_shared<GpuMesh>(c.data), c.world, large});
    cells.emplace(cell, std::move(merge));
  }
  cells_ = std::move(cells);
  batches_.clear();
  casters_.clear();
  for (const auto& [cell, merge] : cells_) {
    batches_.insert(batches_.end(), merge.batches.begin(), merge.batches.end());
    casters_.insert(casters_.end(), merge.casters.begin(), merge.casters.end());
  }
}

}  // namespace desktop
