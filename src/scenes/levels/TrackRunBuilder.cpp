/*
 * Turns a level's runs and scenery into scene objects with meshes, materials and colliders. Road
 * solids are computed side by side first and then placed one after another, together with their
 * pillars and finish arches. Roadside dressing is planned from the same traced paths, and the
 * level's own scenery comes last. Material shelves and name counters are passed down by reference,
 * so that pieces can share materials and numbering goes on from one piece to the next.
 */
#include "scenes/levels/TrackRunBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/SideBySide.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TriangleMeshCollider.h"
#include "scenes/levels/RoadMesh.h"
#include "scenes/levels/RoadsideDressing.h"
#include "scenes/levels/SceneryProps.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {
namespace {

using engine::GameObject;

constexpr float kPillarSide = 1.4f;

void addPillar(engine::Scene& scene, GameObject& parent, glm::vec3 top, float groundY, std::size_t index,
               SurfaceMaterialShelf& materials) {
  // The box is centred on its object, so it is placed half its height above the ground: a top at
  // 10 m over ground at 2 m gives an 8 m pillar centred at 6 m.
  const float height = top.y - groundY;
  GameObject& p = scene.createObject("Pillar" + std::to_string(index), parent);
  p.transform().setPosition({top.x, groundY + height / 2, top.z});
  auto& r = p.addComponent<engine::MeshRenderer>();
  r.mesh = {engine::Mesh::Kind::Box, {kPillarSide, height, kPillarSide}};
  // Whole repeats of the concrete, about one every four metres: pillars of
  // near heights share a material, so the renderer merges them.
  const float repeats = std::max(1.0f, std::round(height / 4));
  r.material = sharedSurfaceMaterial(materials, "Pillar", {0.62f, 0.62f, 0.6f, 1}, "concrete", {1, repeats});
  r.batchable = true;
  p.addComponent<engine::BoxCollider>().setSize({kPillarSide, height, kPillarSide});
}

/// Two posts and a checkered banner across the road.
void addFinishArch(engine::Scene& scene, GameObject& parent, const RoadFrame& f, float width, std::size_t index,
                   SurfaceMaterialShelf& materials) {
  GameObject& arch = scene.createObject("FinishArch" + std::to_string(index), parent);
  arch.transform().setPosition(f.position);
  // Takes the heading alone, so the arch stands upright even where the road climbs or banks.
  arch.transform().setEulerAngles({0, f.heading, 0});
  // Measured from the road's centre to the middle of a post: a 12 m road gives 8.5 m, leaving 16.4
  // m between the posts' inner faces.
  const float half = width / 2 + 2.5f;  // well clear of a car that lands askew
  for (float side : {-1.0f, 1.0f}) {
    GameObject& post = scene.createObject("Post", arch);
    post.transform().setLocalPosition({side * half, 3.0f, 0});
    auto& r = post.addComponent<engine::MeshRenderer>();
    r.mesh = {engine::Mesh::Kind::Box, {0.6f, 6.0f, 0.6f}};
    r.material = sharedSurfaceMaterial(materials, "FinishPost", {0.9f, 0.12f, 0.1f, 1}, "", {1, 1});
    r.batchable = true;
    post.addComponent<engine::BoxCollider>().setSize({0.6f, 6.0f, 0.6f});
  }
  GameObject& banner = scene.createObject("Banner", arch);
  // The banner spans 5.4 to 7.0 m, overlapping the tops of the 6 m posts, and its width reaches
  // their outer faces. It gets no collider, unlike the posts.
  banner.transform().setLocalPosition({0, 6.2f, 0});
  auto& r = banner.addComponent<engine::MeshRenderer>();
  r.mesh = {engine::Mesh::Kind::Box, {half * 2 + 0.6f, 1.6f, 0.3f}};
  r.material = sharedSurfaceMaterial(materials, "FinishBanner", {1, 1, 1, 1}, "checker", {std::max(1.0f, half / 1.5f), 1});
  r.batchable = true;
}

/// Builds the roads and returns each run's traced pieces, for what is placed beside them.
std::vector<std::vector<SegmentPath>> addRoads(engine::Scene& scene, GameObject& parent, const LevelData& level) {
  std::vector<std::vector<SegmentPath>> traced;
  // One set of counters serves all the runs, so pillar and arch numbers do not start again with
  // each run.
  TrackRunBuilder::RunCounts counts;
  SurfaceMaterialShelf materials;
  for (const TrackRun& run : level.tracks) traced.push_back(RoadCentreline::trace(run));
  // Each piece's solid is swept from its own centre line alone: a long
  // level's are made side by side, then placed in order.
  std::vector<std::pair<std::size_t, std::size_t>> sweeps;  // run, piece
  for (std::size_t r = 0; r < traced.size(); ++r) {
    for (std::size_t i = 0; i < traced[r].size(); ++i) {
      if (!traced[r][i].frames.empty()) sweeps.emplace_back(r, i);  // a gap has none
    }
  }
  // Sized before the work starts so that each task writes its own slot and the vector never grows
  // meanwhile. Tasks otherwise just read the traced paths and the level; objects are created in
  // the scene afterwards, in the loop below.
  std::vector<RoadPieceMesh> swept(sweeps.size());
  engine::sideBySide(sweeps.size(), [&](std::size_t k) {
    const auto [r, i] = sweeps[k];
    swept[k] = RoadMesh::build(traced[r][i], level.tracks[r]);
  });
  std::size_t next = 0;
  for (std::size_t r = 0; r < level.tracks.size(); ++r) {
    const TrackRun& run = level.tracks[r];
    GameObject& runObject = scene.createObject("TrackRun" + std::to_string(r), parent);
    const auto& paths = traced[r];
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (paths[i].frames.empty()) continue;  // a gap
      // `next` walks the solids in the order `sweeps` listed them, so both loops must go by run,
      // then piece, and skip the same gaps. `i` still counts gaps: with a gap as piece 1, the
      // objects are Road0 and Road2.
      TrackRunBuilder::placeRoadPiece(scene, runObject, paths[i], run, i, std::move(swept[next++]), counts, materials);
    }
  }
  return traced;
}

void addScenery(engine::Scene& scene, GameObject& parent, const LevelData& level) {
  SurfaceMaterialShelf materials;
  for (std::size_t i = 0; i < level.scenery.size(); ++i) TrackRunBuilder::addSceneryItem(scene, parent, level.scenery[i], i, materials);
}

}  // namespace

// Sweeps and places a single piece in one go, where addRoads() splits the two steps. A caller
// adding several pieces should pass the same counters and shelf each time, to keep the numbering
// going and the materials shared.
void TrackRunBuilder::addRoadPiece(engine::Scene& scene, GameObject& runObject, const SegmentPath& path, const TrackRun& run,
                                   std::size_t index, RunCounts& counts, SurfaceMaterialShelf& materials) {
  if (path.frames.empty()) return;  // a gap
  placeRoadPiece(scene, runObject, path, run, index, RoadMesh::build(path, run), counts, materials);
}

void TrackRunBuilder::placeRoadPiece(engine::Scene& scene, GameObject& runObject, const SegmentPath& path, const TrackRun& run,
                                     std::size_t index, RoadPieceMesh piece, RunCounts& counts, SurfaceMaterialShelf& materials) {
  GameObject& go = scene.createObject("Road" + std::to_string(index), runObject);
  auto& renderer = go.addComponent<engine::MeshRenderer>();
  // The renderer and the collider below are given the same geometry, so the car drives on exactly
  // the surface that is drawn.
  renderer.mesh = engine::Mesh(piece.geometry);
  // The mesh's texture coordinates already count tiles.
  renderer.material = sharedSurfaceMaterial(materials, go.name(), run.color, run.texture, {1, 1});
  renderer.batchable = true;
  go.addComponent<engine::TriangleMeshCollider>().setGeometry(piece.geometry);
  // Supports give the pillars' tops; their feet are at the run's own `groundY`, not at the
  // terrain's height.
  for (const glm::vec3& s : piece.supports) addPillar(scene, runObject, s, run.groundY, counts.pillars++, materials);
  for (const SegmentItem& item : path.segment->items) {
    // Uses the item's place along the road but not its offset, height or lead, so the arch stays
    // centred on the road even if the trigger volume is shifted.
    if (item.tag == "FinishTrigger") addFinishArch(scene, runObject, RoadCentreline::at(path, item.at), path.width, counts.arches++, materials);
  }
}

void TrackRunBuilder::addSceneryItem(engine::Scene& scene, GameObject& parent, const SceneryItem& item, std::size_t i,
                                     SurfaceMaterialShelf& materials) {
  const SceneryLook look = SceneryProps::look(item.kind);
  GameObject& go = scene.createObject("Scenery" + std::to_string(i), parent);
  go.transform().setPosition(item.position);
  go.transform().setEulerAngles({0, item.yaw, 0});
  go.transform().setLocalScale(glm::vec3(item.scale));
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = engine::Mesh(look.geometry);
  r.castShadows = look.castsShadows;
  // An alpha of zero means no colour was chosen and the kind's default is used, so a fully
  // transparent colour cannot be asked for.
  const glm::vec4 colour = item.color.a > 0 ? item.color : glm::vec4(look.defaultColor, 1.0f);
  if (item.kind == SceneryKind::Water) {
    r.material = sharedSurfaceMaterial(materials, "Water", colour, "water", {1, 1});
  } else if (item.kind == SceneryKind::Building) {
    r.material = sharedSurfaceMaterial(materials, "Building", colour, "grid", {1, 1});
  } else {
    r.material = sharedSurfaceMaterial(materials, "Scenery", colour, "", {1, 1});
  }
  // A collider width of zero marks a kind of scenery that the car passes through.
  if (look.colliderSize.x > 0) {
    auto& c = go.addComponent<engine::BoxCollider>();
    c.setSize(look.colliderSize);
    c.setCenter(look.colliderCentre);
  }
}

// Scenery goes exactly where its `position` says, and the row fields are ignored, so
// TrackPlacer::expand() must have run on the level first. Without tracks `runs` stays empty, and
// the dressing is still planned, from the level alone.
void TrackRunBuilder::build(engine::Scene& scene, GameObject& parent, const LevelData& level) {
  std::vector<std::vector<SegmentPath>> runs;
  if (!level.tracks.empty()) runs = addRoads(scene, parent, level);
  // The two lowest quality levels are the ones chosen for small devices.
  const bool low = scene.engine().service<engine::QualitySettings>().qualityLevel() <= 1;
  RoadsideDressing::build(scene, parent, RoadsideDressing::plan(level, runs, low));
  if (!level.scenery.empty()) {
    GameObject& scenery = scene.createObject("Scenery", parent);
    addScenery(scene, scenery, level);
  }
}

}  // namespace scenes
