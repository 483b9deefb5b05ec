#pragma once
// The level on the builder's table as the player sees it: the objects
// LevelBuilder::build makes of it, to look at only (no collider is on),
// kept from one edit to the next. Shown again after a change, it builds
// anew only the parts the change touched and keeps the rest, with their
// meshes (and so the renderer's merged cells of them): a road piece is kept
// while its centre line, its kind and numbers and the road's look are as
// they were, so an edit rebuilds the road from the edited piece on, and an
// item on a piece only that item. Things numbered along the level (a
// pickup, a scenery item) that only moved up or down the list are renamed,
// not rebuilt. The terrain, which follows everything the car can reach, is
// built again whenever any of that changed.
//
// What show() leaves is the same set of objects, names, placements, meshes,
// materials and settings as LevelBuilder::build of the same level (with its
// colliders disabled); a level not of the builder's kind (more than one
// road, a cutscene, doors, props the builder never places) is built whole.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"
#include "scenes/levels/RoadsideDressing.h"
#include "scenes/levels/SurfaceMaterial.h"
#include "scenes/levels/TrackRunBuilder.h"

namespace scenes {

class DraftPreview {
public:
  DraftPreview();
  ~DraftPreview();
  DraftPreview(const DraftPreview&) = delete;
  DraftPreview& operator=(const DraftPreview&) = delete;

  /// Shows `level` in `scene` (the root active), keeping what it shares with
  /// the level shown before. Objects taken away are destroyed at the end of
  /// the frame.
  void show(engine::Scene& scene, const LevelData& level);
  /// Destroys what is shown.
  void clear();
  /// The level's root, or null before the first show().
  engine::GameObject* root() const { return root_.get(); }
  /// The shown level's road as RoadCentreline traces it, piece by piece (the
  /// finish straight last); empty when the level was built whole.
  const std::vector<SegmentPath>& road() const { return road_; }
  /// Objects made by the last show() (built whole: all of them), for the
  /// tests and benches that an edit builds little.
  std::size_t objectsBuilt() const { return built_; }

private:
  /// The parts shown, row by row, with what each was built from.
  struct Rows;

  bool showsBuilderLevel(const LevelData& level) const;
  void buildWhole(engine::Scene& scene, const LevelData& level);
  void update(engine::Scene& scene, const LevelData& level);

  engine::Ref<engine::GameObject> root_;
  std::unique_ptr<Rows> rows_;  ///< empty while the level was built whole
  TrackRun shownRun_;           ///< what road_'s pieces point into
  std::vector<SegmentPath> road_;
  std::size_t built_ = 0;
};

}  // namespace scenes
