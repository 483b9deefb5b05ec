/*
 * Merges placed mesh pieces into fewer GPU meshes: pieces are grouped by square ground cell, then
 * by material for drawing and by size class for shadow casting. An update compares the incoming
 * list with what was seen last time and stops there if nothing differs. Otherwise a rebuild
 * carries over the cells whose pieces are as they were, merges the rest on the CPU side by side,
 * and uploads the results from the calling thread. The flat batch and caster lists are then
 * refilled from the cells.
 */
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

// The box centre decides, so a piece that straddles a border belongs wholly to one cell and that
// cell's batch box can reach past its edge. Height plays no part. Floor, not a bare cast, keeps
// cells equal in size around zero: a quotient of -0.2 gives cell -1, where a cast would give 0 and
// make that cell twice as wide.
Cell cellOf(const Aabb& world) {
  const glm::vec3 c = world.centre();
  return {static_cast<int>(std::floor(c.x / StaticBatcher::kCellSize)),
          static_cast<int>(std::floor(c.z / StaticBatcher::kCellSize))};
}

Aabb joined(const Aabb& a, const Aabb& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

/// Appends `piece` carried into the world by `model`; with `positionsOnly`
/// the rest of each vertex is left as is (the shadow pass reads positions alone).
void append(MeshData& into, const MeshData& piece, const glm::mat4& model, bool positionsOnly) {
  // Taken before any vertex is added: with 24 vertices already there, the piece's index 2 becomes
  // 26.
  const auto base = static_cast<std::uint32_t>(into.vertices.size());
  // The inverse transpose keeps normals perpendicular to their surface when the model scales its
  // axes unevenly.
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

// Matches are exact, with no tolerance, so the slightest move counts as a change. Materials are
// compared by address alone: a batch shares the material object, so editing its contents needs no
// new merge.
bool sameSeen(const engine::MeshRenderer* renderer, engine::Handle handle, const engine::Material* material, bool castShadows,
              const glm::mat4& model, const Aabb& world, const engine::MeshRenderer& r, const RenderBounds::Placed& placed) {
  return renderer == &r && handle == r.handle() && material == r.material.get() && castShadows == r.castShadows &&
         model == placed.model && world.min == placed.world.min && world.max == placed.world.max;
}

}  // namespace

// Compares position by position, so the same pieces in another order count as changed. The size
// check first keeps the index into seen_ in range.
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
    // Recorded for every piece, even one whose mesh turns out empty, so that the next comparison
    // lines up with the full list.
    seen_.push_back({&r, r.handle(), r.material.get(), p.placed->model, p.placed->world, r.castShadows});
    byCell[cellOf(p.placed->world)].push_back(&p);
  }
  // The pieces of one material in one cell. Members point into the caller's list and the built
  // meshes, so they hold only during this rebuild.
  struct Pending {
    std::shared_ptr<engine::Material> material;
    std::vector<std::pair<const Piece*, const MeshData*>> members;
    MeshData data;
    Aabb world;
  };
  // Casters are split by size and not by material, since the shadow pass needs positions alone.
  struct PendingCasters {
    std::vector<std::pair<const Piece*, const MeshData*>> members;
    MeshData data;
    Aabb world;
    bool large = false;
  };
  struct PendingCell {
    Cell cell;
    CellMerge merge;
    std::vector<Pending> drawn;
    std::vector<PendingCasters> casting;
  };
  // A piece's mesh is built once for all its copies.
  std::map<std::tuple<int, float, float, float, const void*>, MeshData> built;
  std::map<Cell, CellMerge> cells;
  std::vector<PendingCell> toMerge;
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
        // Moving out of cells_ is fine here: each cell comes up once in this loop, and cells_ is
        // replaced as a whole at the end.
        cells.emplace(cell, std::move(old->second));
        continue;
      }
    }
    ++cellsMerged_;
    PendingCell& pending = toMerge.emplace_back();
    pending.cell = cell;
    pending.merge = std::move(merge);
    // In the order the cell's materials first come: the same level merges
    // into the same batches in the same order.
    std::map<const engine::Material*, std::size_t> materialOrder;
    std::map<bool, std::size_t> castingOrder;
    for (const Piece* p : inCell) {
      const engine::MeshRenderer& r = *p->renderer;
      const engine::Mesh& mesh = r.mesh;
      const auto key = std::make_tuple(static_cast<int>(mesh.kind), mesh.size.x, mesh.size.y, mesh.size.z,
                                       static_cast<const void*>(mesh.geometry.get()));
      auto it = built.find(key);
      if (it == built.end()) it = built.emplace(key, MeshBuilder::build(mesh)).first;
      const MeshData& data = it->second;
      if (data.indices.empty()) continue;
      // The map holds an index, not a pointer, because drawn may reallocate as it grows. The first
      // material gets 0, the next new one 1, and a repeated one gets its old index back.
      const auto [order, added] = materialOrder.try_emplace(r.material.get(), pending.drawn.size());
      if (added) pending.drawn.emplace_back();
      Pending& batch = pending.drawn[order->second];
      // The first piece's box starts the union, so a default box never widens it.
      batch.world = batch.members.empty() ? p->placed->world : joined(batch.world, p->placed->world);
      batch.material = r.material;
      // The address of data stays good while built grows, as a std::map does not move its
      // elements.
      batch.members.emplace_back(p, &data);
      // The ground receives shadows, it does not cast them.
      if (!r.castShadows || mesh.kind == engine::Mesh::Kind::Plane) continue;
      const glm::vec3 extent = p->placed->world.max - p->placed->world.min;
      // The longest side decides, so a long, thin piece counts as large.
      const bool large = std::max({extent.x, extent.y, extent.z}) >= kLargeCaster;
      const auto [at, fresh] = castingOrder.try_emplace(large, pending.casting.size());
      if (fresh) pending.casting.emplace_back().large = large;
      PendingCasters& c = pending.casting[at->second];
      c.world = c.members.empty() ? p->placed->world : joined(c.world, p->placed->world);
      c.members.emplace_back(p, &data);
    }
    // The casters in the order of their size class, as they always came.
    std::sort(pending.casting.begin(), pending.casting.end(), [](const PendingCasters& a, const PendingCasters& b) { return a.large < b.large; });
  }
  // Each merged mesh is filled alone from its own pieces, so the meshes are
  // the same whichever thread filled them; only the upload needs this one.
  std::vector<std::pair<MeshData*, const std::vector<std::pair<const Piece*, const MeshData*>>*>> work;
  std::vector<bool> positionsOnly;
  // Pointers into toMerge are taken from here on, so it must not grow until the meshes are filled.
  for (PendingCell& c : toMerge) {
    for (Pending& b : c.drawn) work.emplace_back(&b.data, &b.members), positionsOnly.push_back(false);
    for (PendingCasters& k : c.casting) work.emplace_back(&k.data, &k.members), positionsOnly.push_back(true);
  }
  // Each call writes only its own mesh and reads the shared pieces and flags. The uploads below
  // rely on all calls having finished.
  engine::sideBySide(work.size(), [&](std::size_t w) {
    MeshData& into = *work[w].first;
    std::size_t vertices = 0, indices = 0;
    for (const auto& [piece, data] : *work[w].second) vertices += data->vertices.size(), indices += data->indices.size();
    into.vertices.reserve(vertices);
    into.indices.reserve(indices);
    for (const auto& [piece, data] : *work[w].second) append(into, *data, piece->placed->model, positionsOnly[w]);
  });
  for (PendingCell& c : toMerge) {
    for (Pending& b : c.drawn) {
      if (!b.members.empty()) c.merge.batches.push_back({std::move(b.material), std::make_shared<GpuMesh>(b.data), b.world, b.members.size()});
    }
    for (PendingCasters& k : c.casting) c.merge.casters.push_back({std::make_shared<GpuMesh>(k.data), k.world, k.large});
    cells.emplace(c.cell, std::move(c.merge));
  }
  // Cells that no longer hold a piece are dropped here, as nothing carried them over.
  cells_ = std::move(cells);
  batches_.clear();
  casters_.clear();
  for (const auto& [cell, merge] : cells_) {
    // Copied, not moved: the cells must keep their meshes for a later rebuild to reuse. The map's
    // order, by x and then z, makes the list's order repeatable.
    batches_.insert(batches_.end(), merge.batches.begin(), merge.batches.end());
    casters_.insert(casters_.end(), merge.casters.begin(), merge.casters.end());
  }
}

}  // namespace desktop
