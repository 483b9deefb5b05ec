#pragma once
// Puts a level's track runs and scenery into a scene: one object per road
// piece with its mesh and exact collider, pillars under raised road, a
// checkered arch over each finish line, and the scenery items with their
// solids.

#include <cstddef>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/RoadMesh.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {

class TrackRunBuilder {
public:
  static void build(engine::Scene& scene, engine::GameObject& parent, const LevelData& level);

  // The parts build() is made of, for a view that builds again only what
  // changed (the track builder's preview). Given the same arguments they
  // make exactly what build() makes.

  /// Pillars and finish arches are numbered along the whole run.
  struct RunCounts {
    std::size_t pillars = 0, arches = 0;
    bool operator==(const RunCounts&) const = default;
  };
  /// Piece `index` of `run` under `runObject`: its road, the pillars under
  /// it and its finish arch; nothing for a gap.
  static void addRoadPiece(engine::Scene& scene, engine::GameObject& runObject, const SegmentPath& path, const TrackRun& run,
                           std::size_t index, RunCounts& counts, SurfaceMaterialShelf& materials);
  /// The same with its solid swept already (RoadMesh::build of `path`).
  static void placeRoadPiece(engine::Scene& scene, engine::GameObject& runObject, const SegmentPath& path, const TrackRun& run,
                             std::size_t index, RoadPieceMesh piece, RunCounts& counts, SurfaceMaterialShelf& materials);
  /// Scenery item `index` (placed already: see TrackPlacer) under `parent`.
  static void addSceneryItem(engine::Scene& scene, engine::GameObject& parent, const SceneryItem& item, std::size_t index,
                             SurfaceMaterialShelf& materials);
};

}  // namespace scenes
