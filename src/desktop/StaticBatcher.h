#pragma once
// The level's standing pieces (mesh renderers marked `batchable`) merged
// into a few world-space meshes: one per material in each square cell of
// the ground, so that a long track costs a draw per material per cell in
// view instead of one per piece, and cells out of view are still left out.
// Depth needs no material: the shadow pass gets one mesh per cell of the
// pieces that cast, split into the large ones and the small ones (which the
// coarse far cascade leaves out). When the set of pieces, a placement or a
// material changes, only the cells where it changed are merged again (an
// edit in the track builder touches a few of a long level's cells). Needs a
// current GL context.

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "desktop/Aabb.h"
#include "desktop/RenderBounds.h"
#include "platform/engine/Object.h"

namespace engine {
class MeshRenderer;
struct Material;
}

namespace desktop {

class GpuMesh;

class StaticBatcher {
public:
  /// Metres a side of a cell.
  static constexpr float kCellSize = 128.0f;
  /// Casters at least this many metres across go into a cell's large-caster mesh.
  static constexpr float kLargeCaster = 1.5f;

  struct Piece {
    const engine::MeshRenderer* renderer;
    const RenderBounds::Placed* placed;
  };
  struct Batch {
    std::shared_ptr<engine::Material> material;  ///< may be null: the default grey
    std::shared_ptr<GpuMesh> mesh;
    Aabb world;
    std::size_t pieces = 0;
  };
  struct Casters {
    std::shared_ptr<GpuMesh> mesh;
    Aabb world;
    bool large = false;
  };

  StaticBatcher();
  ~StaticBatcher();
  StaticBatcher(const StaticBatcher&) = delete;
  StaticBatcher& operator=(const StaticBatcher&) = delete;

  /// This frame's batchable, opaque renderers (in a stable order); merges
  /// them again only if they differ from the last call's.
  void update(const std::vector<Piece>& pieces);
  const std::vector<Batch>& batches() const { return batches_; }
  const std::vector<Casters>& casters() const { return casters_; }
  /// Pieces merged in all.
  std::size_t pieceCount() const { return seen_.size(); }
  /// Times the pieces were merged, for tests that the merge is kept.
  std::size_t rebuilds() const { return rebuilds_; }
  /// Cells merged in all (a cell whose pieces are as they were is kept).
  std::size_t cellsMerged() const { return cellsMerged_; }

private:
  struct Seen {
    const engine::MeshRenderer* renderer;
    engine::Handle handle;
    const engine::Material* material;
    glm::mat4 model;
    Aabb world;
    bool castShadows;
  };
  using Cell = std::pair<int, int>;
  /// A cell's pieces as they were merged, and what they were merged into.
  struct CellMerge {
    std::vector<Seen> seen;
    std::vector<Batch> batches;
    std::vector<Casters> casters;
  };
  bool unchanged(const std::vector<Piece>& pieces) const;
  void rebuild(const std::vector<Piece>& pieces);

  std::vector<Seen> seen_;
  std::map<Cell, CellMerge> cells_;
  std::vector<Batch> batches_;
  std::vector<Casters> casters_;
  std::size_t rebuilds_ = 0;
  std::size_t cellsMerged_ = 0;
};

}  // namespace desktop
