#include "scenes/builder/DraftPreview.h"

#include <algorithm>
#include <functional>
#include <string>

#include "game/autopilot/DrivingLine.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/track/FallFloor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/physics/Collider.h"
#include "scenes/cutscene/CutsceneDressing.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelTheme.h"
#include "scenes/levels/PropBuilder.h"
#include "scenes/levels/RoadCentreline.h"

namespace scenes {
namespace {

using engine::GameObject;
using ObjectRefs = std::vector<engine::Ref<GameObject>>;

// ---- What makes two parts the same ----

bool same(const Placement& a, const Placement& b) { return a.position == b.position && a.rotation == b.rotation; }

bool same(const TrackPiece& a, const TrackPiece& b) {
  return a.shape == b.shape && same(a.place, b.place) && a.size == b.size && a.color == b.color && a.texture == b.texture;
}

bool same(const TaggedVolume& a, const TaggedVolume& b) {
  return a.tag == b.tag && same(a.place, b.place) && a.size == b.size && !a.door && !b.door;
}

bool same(const Volume& a, const Volume& b) { return same(a.place, b.place) && a.size == b.size; }

bool same(const SceneryItem& a, const SceneryItem& b) {
  return a.kind == b.kind && a.position == b.position && a.yaw == b.yaw && a.scale == b.scale && a.color == b.color;
}

bool same(const FlameRing& a, const FlameRing& b) { return same(a.place, b.place) && a.radius == b.radius; }

bool same(const Breakable& a, const Breakable& b) {
  return same(a.place, b.place) && a.kind == b.kind && a.columns == b.columns && a.layers == b.layers && a.pieceSize == b.pieceSize;
}

bool same(const DressingItem& a, const DressingItem& b) { return a == b; }

bool same(const RoadFrame& a, const RoadFrame& b) {
  return a.position == b.position && a.heading == b.heading && a.climb == b.climb && a.bank == b.bank && a.distance == b.distance;
}

/// Everything a road piece's objects are made from: its centre line, its
/// kind and numbers, its walls and where its finish arch stands.
struct RoadPart {
  SegmentKind kind = SegmentKind::Straight;
  float length = 0, radius = 0, angle = 0, bank = 0, rise = 0, width = 0;
  std::optional<bool> barriers;
  std::vector<float> finishAt;
  std::vector<RoadFrame> frames;
  float pathWidth = 0;
};

RoadPart roadPart(const SegmentPath& path) {
  const TrackSegment& s = *path.segment;
  RoadPart p{s.kind, s.length, s.radius, s.angle, s.bank, s.rise, s.width, s.barriers, {}, path.frames, path.width};
  for (const SegmentItem& item : s.items) {
    if (item.tag == "FinishTrigger") p.finishAt.push_back(item.at);
  }
  return p;
}

bool same(const RoadPart& a, const RoadPart& b) {
  return a.kind == b.kind && a.length == b.length && a.radius == b.radius && a.angle == b.angle && a.bank == b.bank &&
         a.rise == b.rise && a.width == b.width && a.barriers == b.barriers && a.finishAt == b.finishAt &&
         a.pathWidth == b.pathWidth &&
         std::equal(a.frames.begin(), a.frames.end(), b.frames.begin(), b.frames.end(),
                    [](const RoadFrame& x, const RoadFrame& y) { return same(x, y); });
}

/// The look of the whole road: when it changes, every piece changes.
bool sameRoadLook(const TrackRun& a, const TrackRun& b) {
  return a.width == b.width && a.thickness == b.thickness && a.barriers == b.barriers && a.color == b.color &&
         a.texture == b.texture && a.groundY == b.groundY;
}

/// The objects made for one part, in the order they were made.
ObjectRefs madeSince(GameObject& parent, std::size_t childrenBefore) {
  ObjectRefs out;
  const auto& children = parent.transform().children();
  for (std::size_t i = childrenBefore; i < children.size(); ++i) out.emplace_back(children[i]->gameObject());
  return out;
}

void destroyAll(const ObjectRefs& objects) {
  for (const auto& o : objects) {
    if (o) o->destroy();
  }
}

/// A list of parts shown in the level's order (its roads, its pickups, ...),
/// each with the value it was built from.
template <class Item>
struct Row {
  std::vector<Item> items;
  std::vector<ObjectRefs> parts;

  /// Makes the row show `next`: keeps the parts at the head that are the
  /// same, and (when `renumber` is given) the parts at the tail that are the
  /// same but moved up or down the list, renumbered. Of the rest, a part
  /// `retarget` can make into its new item in place (the same kind of thing
  /// standing elsewhere) is kept; the others are built with `build(index)`,
  /// which makes its objects under `parent`. Returns whether anything
  /// changed; `made` collects what was built.
  bool show(const std::vector<Item>& next, GameObject& parent, const std::function<void(std::size_t)>& build,
            const std::function<void(const ObjectRefs&, std::size_t)>& renumber, ObjectRefs& made,
            const std::function<bool(const ObjectRefs&, const Item& was, std::size_t)>& retarget = {}) {
    const std::size_t n = items.size(), m = next.size();
    std::size_t head = 0;
    while (head < n && head < m && same(items[head], next[head])) ++head;
    std::size_t tail = 0;
    if (renumber) {
      while (tail < n - head && tail < m - head && same(items[n - 1 - tail], next[m - 1 - tail])) ++tail;
    }
    if (head == n && head == m) return false;
    std::vector<ObjectRefs> kept(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(head));
    for (std::size_t i = head; i < m - tail; ++i) {
      if (retarget && i < n - tail && retarget(parts[i], items[i], i)) {
        kept.push_back(std::move(parts[i]));
        continue;
      }
      if (i < n - tail) destroyAll(parts[i]);
      const std::size_t before = parent.transform().children().size();
      build(i);
      kept.push_back(madeSince(parent, before));
      made.insert(made.end(), kept.back().begin(), kept.back().end());
    }
    for (std::size_t i = m - tail; i < n - tail; ++i) destroyAll(parts[i]);
    for (std::size_t j = 0; j < tail; ++j) {
      ObjectRefs& part = parts[n - tail + j];
      if (n != m) renumber(part, m - tail + j);
      kept.push_back(std::move(part));
    }
    parts = std::move(kept);
    items = next;
    return true;
  }

  void clear() {
    for (const ObjectRefs& p : parts) destroyAll(p);
    parts.clear();
    items.clear();
  }
};

/// A part named "<what><index>" takes its new index.
std::function<void(const ObjectRefs&, std::size_t)> renamedAs(std::string what) {
  return [what = std::move(what)](const ObjectRefs& part, std::size_t index) {
    if (!part.empty() && part.front()) part.front()->setName(what + std::to_string(index));
  };
}

std::size_t countObjects(GameObject& go) {
  std::size_t n = 1;
  for (engine::Transform* child : go.transform().children()) n += countObjects(child->gameObject());
  return n;
}

/// Nothing drives in the builder: the level is only looked at, and a road's
/// collider is the dearest part of building it again.
void disableColliders(GameObject& go) {
  for (engine::Collider* collider : go.getComponentsInChildren<engine::Collider>(true)) collider->setEnabled(false);
}

}  // namespace

struct DraftPreview::Rows {
  engine::Ref<GameObject> track, terrain, run, dressing, scenery, volumes;
  SurfaceMaterialShelf pieceMaterials, roadMaterials, sceneryMaterials;
  DressingMaterials dressingMaterials;
  Row<TrackPiece> pieces;
  TrackRun road;  ///< the shown road's look (its segments are not kept)
  Row<RoadPart> roads;
  std::vector<TrackRunBuilder::RunCounts> countsAfter;  ///< pillars and arches up to each road piece's end
  Row<DressingItem> dressingItems;
  Row<SceneryItem> sceneryItems;
  Row<TaggedVolume> tagged;
  Row<Volume> checkpoints, fallVolumes;
  Row<FlameRing> rings;
  Row<Breakable> breakables;
  ObjectRefs ending;  ///< the Mega Ramp mode's ending scene
  std::vector<glm::vec3> drivingLine;
  Placement spawn, start;
  int mode = -1;
};

DraftPreview::DraftPreview() = default;
DraftPreview::~DraftPreview() = default;

void DraftPreview::clear() {
  if (root_) root_->destroy();
  root_ = {};
  rows_.reset();
  road_.clear();
}

bool DraftPreview::showsBuilderLevel(const LevelData& level) const {
  const LevelProps& p = level.props;
  return level.tracks.size() == 1 && !level.cutscene.containsCutScene && groundPlane(level) && !p.opening && !p.shots &&
         p.runwayLights.empty() && p.scrollers.empty() && p.waterfalls.empty() &&
         std::none_of(level.volumes.begin(), level.volumes.end(), [](const TaggedVolume& v) { return v.door.has_value(); });
}

void DraftPreview::show(engine::Scene& scene, const LevelData& level) {
  if (!showsBuilderLevel(level)) {
    buildWhole(scene, level);
    return;
  }
  if (!rows_ || !root_) {
    clear();
    rows_ = std::make_unique<Rows>();
    auto hold = scene.engine().holdAwakes();
    GameObject& root = scene.createObject(LevelBuilder::rootName(level));
    root.setActive(false);
    root_ = root;
    Rows& r = *rows_;
    r.track = scene.createObject("Track", root);
    r.volumes = scene.createObject("Volumes", root);
    root.addComponent<FallFloor>();
    root.addComponent<DrivingLine>();
    scene.createObject("SpawnPoint", root);
    scene.createObject("StartPoint", root).setTag("StartPoint");
    GameObject& sun = scene.createObject("DirectionalLight", root);
    sun.addComponent<engine::Light>();
    sun.setActive(false);  // as in a level: the gameplay controller would switch it on
    root.addComponent<LevelArchitechture>();
    update(scene, level);
    root.setActive(true);
    built_ = countObjects(root);
    return;
  }
  auto hold = scene.engine().holdAwakes();
  update(scene, level);
}

void DraftPreview::buildWhole(engine::Scene& scene, const LevelData& level) {
  clear();
  GameObject& root = LevelBuilder::build(scene, level);
  disableColliders(root);
  root.setActive(true);
  root_ = root;
  built_ = countObjects(root);
}

void DraftPreview::update(engine::Scene& scene, const LevelData& level) {
  Rows& r = *rows_;
  GameObject& root = *root_;
  GameObject& track = *r.track;
  ObjectRefs made;
  bool reachChanged = false;  // anything the terrain keeps flat round

  reachChanged |= r.pieces.show(
      level.pieces, track, [&](std::size_t i) { LevelBuilder::addTrackPiece(scene, track, level, i, r.pieceMaterials); },
      renamedAs("Piece"), made);

  // The road: its pieces from the first one that changed.
  const TrackRun& run = level.tracks.front();
  const std::vector<std::vector<SegmentPath>> traced{RoadCentreline::trace(run)};
  const std::vector<SegmentPath>& paths = traced.front();
  if (!r.run) r.run = scene.createObject("TrackRun0", track);
  if (!sameRoadLook(r.road, run)) {
    r.roads.clear();
    r.countsAfter.clear();
    r.road = run;
    r.road.segments.clear();
  }
  std::vector<RoadPart> roadParts;
  roadParts.reserve(paths.size());
  for (const SegmentPath& path : paths) roadParts.push_back(roadPart(path));
  GameObject& runObject = *r.run;
  reachChanged |= r.roads.show(
      roadParts, runObject,
      [&](std::size_t i) {
        TrackRunBuilder::RunCounts counts = i == 0 ? TrackRunBuilder::RunCounts{} : r.countsAfter[i - 1];
        TrackRunBuilder::addRoadPiece(scene, runObject, paths[i], run, i, counts, r.roadMaterials);
        r.countsAfter.resize(i + 1);
        r.countsAfter[i] = counts;
      },
      {}, made);
  r.countsAfter.resize(paths.size());

  // The scenery rows along the road.
  if (!level.scenery.empty() && !r.scenery) r.scenery = scene.createObject("Scenery", track);
  if (r.scenery) {
    GameObject& holder = *r.scenery;
    reachChanged |= r.sceneryItems.show(
        level.scenery, holder,
        [&](std::size_t i) { TrackRunBuilder::addSceneryItem(scene, holder, level.scenery[i], i, r.sceneryMaterials); },
        renamedAs("Scenery"), made, [&](const ObjectRefs& part, const SceneryItem& was, std::size_t i) {
          // The same kind in the same colour is only put where the new one stands.
          const SceneryItem& now = level.scenery[i];
          if (was.kind != now.kind || was.color != now.color || part.size() != 1 || !part.front()) return false;
          GameObject& go = *part.front();
          go.setName("Scenery" + std::to_string(i));
          go.transform().setPosition(now.position);
          go.transform().setEulerAngles({0, now.yaw, 0});
          go.transform().setLocalScale(glm::vec3(now.scale));
          return true;
        });
    if (level.scenery.empty()) {
      r.sceneryItems.clear();
      r.scenery->destroy();
      r.scenery = {};
    }
  }

  // Pickups, zones, checkpoints and the fall volume.
  GameObject& volumes = *r.volumes;
  reachChanged |= r.tagged.show(
      level.volumes, volumes, [&](std::size_t i) { LevelBuilder::addTaggedVolume(scene, volumes, level, i); },
      [&level](const ObjectRefs& part, std::size_t i) {
        if (!part.empty() && part.front()) part.front()->setName(level.volumes[i].tag + std::to_string(i));
      },
      made);
  reachChanged |= r.checkpoints.show(
      level.checkpoints, volumes, [&](std::size_t i) { LevelBuilder::addCheckpoint(scene, volumes, level, i); },
      renamedAs("CheckPoint"), made);
  r.fallVolumes.show(
      level.fallVolumes, volumes, [&](std::size_t i) { LevelBuilder::addFallVolume(scene, volumes, level, i); },
      renamedAs("FallVolume"), made);

  reachChanged |= r.drivingLine != level.drivingLine || !same(r.spawn, level.spawnPoint) || !same(r.start, level.startPoint);
  r.drivingLine = level.drivingLine;
  r.spawn = level.spawnPoint;
  r.start = level.startPoint;

  // The country round it, flat wherever the car can reach.
  if (reachChanged || !r.terrain) {
    if (r.terrain) r.terrain->destroy();
    r.terrain = scene.createObject("Terrain", track);
    LevelBuilder::addTerrainTiles(scene, *r.terrain, level, *groundPlane(level), traced);
    made.emplace_back(*r.terrain);
  }

  // The plants and signs beside the road: placed again from the level, and
  // the ones that stand where they stood are kept.
  const bool low = scene.engine().service<engine::QualitySettings>().qualityLevel() <= 1;
  const std::vector<DressingItem> dressing = RoadsideDressing::plan(level, traced, low);
  if (!dressing.empty() && !r.dressing) r.dressing = scene.createObject("Dressing", track);
  if (r.dressing) {
    GameObject& holder = *r.dressing;
    r.dressingItems.show(
        dressing, holder, [&](std::size_t i) { RoadsideDressing::addItem(scene, holder, dressing[i], r.dressingMaterials); },
        [](const ObjectRefs&, std::size_t) {}, made,
        [&](const ObjectRefs& part, const DressingItem& was, std::size_t i) {
          // A copy of the same kind is only put where the new one stands.
          const DressingItem& now = dressing[i];
          if (was.kind != now.kind || part.size() != 1 || !part.front()) return false;
          engine::Transform& t = part.front()->transform();
          t.setPosition(now.position);
          t.setEulerAngles({0, now.yaw, 0});
          t.setLocalScale(glm::vec3(now.scale));
          return true;
        });
    if (dressing.empty()) {
      r.dressingItems.clear();
      r.dressing->destroy();
      r.dressing = {};
    }
  }

  LevelBuilder::describe(root, level);

  // Rings and crates stand under the root, after everything above.
  const bool propsChanged =
      r.rings.show(
          level.props.flameRings, root, [&](std::size_t i) { PropBuilder::addFlameRing(scene, root, level.props.flameRings[i], i); },
          renamedAs("FlameRing"), made) |
      r.breakables.show(
          level.props.breakables, root, [&](std::size_t i) { PropBuilder::addBreakable(scene, root, level.props.breakables[i], i); },
          renamedAs("Breakable"), made);
  // The Mega Ramp mode's ending scene stands at the end of the road.
  if (propsChanged || reachChanged || r.mode != level.mode) {
    destroyAll(r.ending);
    r.ending.clear();
    if (level.mode == 1) {
      const std::size_t before = root.transform().children().size();
      CutsceneDressing::buildEndingScene(scene, root, level, {});
      r.ending = madeSince(root, before);
      made.insert(made.end(), r.ending.begin(), r.ending.end());
    }
    r.mode = level.mode;
  }

  shownRun_ = run;
  road_ = paths;
  for (std::size_t i = 0; i < road_.size(); ++i) road_[i].segment = &shownRun_.segments[i];

  built_ = 0;
  for (const auto& o : made) {
    if (!o) continue;
    disableColliders(*o);
    built_ += countObjects(*o);
  }
}

}  // namespace scenes
