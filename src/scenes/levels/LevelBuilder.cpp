#include "scenes/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

#include "game/autopilot/DrivingLine.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/track/CheckPoint_Respawn.h"
#include "game/track/FallFloor.h"
#include "game/track/GetCheckPoint.h"
#include "game/track/GravitycameraHandler.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/car_camera/FlyThrough.h"
#include "platform/path/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexMeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "game/track/TextureOffSet.h"
#include "scenes/levels/LevelTheme.h"
#include "scenes/levels/SurfaceMaterial.h"
#include "scenes/levels/TerrainMesh.h"
#include "scenes/levels/TerrainShape.h"
#include "scenes/levels/TrackRunBuilder.h"
#include "scenes/cutscene/CutsceneDressing.h"
#include "scenes/levels/PropBuilder.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

Color toColor(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

/// About one repeat every four metres, so the road's pattern reads at speed.
glm::vec2 repeatsFor(glm::vec3 size) { return {std::max(1.0f, size.x / 4.0f), std::max(1.0f, size.z / 4.0f)}; }

std::shared_ptr<engine::Material> surface(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                          glm::vec3 size) {
  return surfaceMaterial(name, colour, pattern, repeatsFor(size));
}

// Placement positions are in world space, hence the world setters here and not setLocalPosition: a
// volume parented to a gate still lands where the level file puts it.
void place(GameObject& go, const Placement& p) {
  go.transform().setPosition(p.position);
  go.transform().setEulerAngles(p.rotation);
}

engine::Mesh::Kind meshKind(PieceShape s) {
  switch (s) {
    case PieceShape::Box: return engine::Mesh::Kind::Box;
    case PieceShape::Ramp: return engine::Mesh::Kind::RampWedge;
    case PieceShape::Cylinder: return engine::Mesh::Kind::Cylinder;
    case PieceShape::Sphere: return engine::Mesh::Kind::Sphere;
    case PieceShape::Plane: return engine::Mesh::Kind::Plane;
  }
  // Reached only by a value outside the enum, which then draws as a box.
  return engine::Mesh::Kind::Box;
}

// Gives the piece a collider that matches the mesh addPiece draws from the same size. A new
// PieceShape needs a case both here and in meshKind, or it would be drawn without being solid.
void addSolid(GameObject& go, const TrackPiece& piece) {
  const glm::vec3 s = piece.size;
  switch (piece.shape) {
    case PieceShape::Box:
      go.addComponent<engine::BoxCollider>().setSize(s);
      break;
    case PieceShape::Plane:
      // A plane is a thin slab whose top is the drawn surface.
      go.addComponent<engine::BoxCollider>().setSize({s.x, 0.2f, s.z});
      // Lowered by half the 0.2 m thickness, so the slab spans -0.2 to 0 and the car rests on the
      // visible plane.
      go.getComponent<engine::BoxCollider>()->setCenter({0, -0.1f, 0});
      break;
    case PieceShape::Sphere:
      // The x size is taken as the diameter; y and z do not affect the collider.
      go.addComponent<engine::SphereCollider>().setRadius(s.x / 2);
      break;
    case PieceShape::Ramp: {
      const glm::vec3 h = s / 2.0f;
      // Six corners of a wedge: four at the bottom and two at the top, both at +z. With size {10,
      // 4, 20} the slope climbs 4 m from the -z edge to the +z edge.
      go.addComponent<engine::ConvexMeshCollider>().setPoints({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                                                               {h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}});
      break;
    }
    case PieceShape::Cylinder: {
      // A round shape is approximated by the hull of two 16-point rings, 32 points in all. Its
      // flat sides cut in by about 2% of the radius at most, roughly 0.1 m for a 5 m radius.
      std::vector<glm::vec3> points;
      constexpr int kSides = 16;
      for (int i = 0; i < kSides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
        // x and z are scaled separately, so unequal sizes give an oval. The loop stops before a
        // full turn, since i = 16 would repeat the first point.
        const float x = std::cos(a) * s.x / 2, z = std::sin(a) * s.z / 2;
        points.push_back({x, -s.y / 2, z});
        points.push_back({x, s.y / 2, z});
      }
      go.addComponent<engine::ConvexMeshCollider>().setPoints(std::move(points));
      break;
    }
  }
}

/// `drawn` false: the terrain draws it instead (the level's ground plane).
void addPiece(engine::Scene& scene, GameObject& parent, const TrackPiece& piece, std::size_t index, bool drawn,
              SurfaceMaterialShelf& materials) {
  GameObject& go = scene.createObject("Piece" + std::to_string(index), parent);
  place(go, piece.place);
  if (drawn) {
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = {meshKind(piece.shape), piece.size};
    r.material = sharedSurfaceMaterial(materials, go.name(), piece.color, piece.texture, repeatsFor(piece.size));
    // A piece of the track stands where the level file puts it for good.
    r.batchable = true;
  }
  addSolid(go, piece);
}

/// The country round the track, in the ground plane's material: flat where
/// the car can be, so the plane's solid is still exactly what it drives on.
void addTerrain(engine::Scene& scene, GameObject& terrain, const LevelData& level, const TrackPiece& ground,
                const std::vector<std::vector<SegmentPath>>* traced = nullptr) {
  const LevelTheme theme = themeOf(level);
  const TerrainShape shape(level, theme, ground.place.position.y, traced);
  // The tiles' texture coordinates count repeats already.
  auto material = surfaceMaterial("Terrain", ground.color, ground.texture, {1, 1});
  // Slopes and caps show rock, tinted by the colours the terrain gives them.
  auto rock = std::make_shared<engine::Texture>();
  rock->name = "TerrainRock";
  rock->pattern = "rock";
  rock->colorA = Color::white();
  rock->colorB = Color(0.62f, 0.62f, 0.62f, 1.0f);
  material->blendTexture = rock;
  material->blendTextureScale = 0.45f;
  const auto tiles = TerrainMesh::build(shape);
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    GameObject& tile = scene.createObject("TerrainTile" + std::to_string(i), terrain);
    tile.transform().setPosition(tiles[i].centre);
    auto& r = tile.addComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh(tiles[i].geometry);
    r.material = material;
    // Its hills are far from the track: they would cast into the shadow
    // map's box only at its edges, for the cost of every tile in the pass.
    r.castShadows = false;
    r.backdrop = true;
  }
  if (theme == LevelTheme::Coast && !tiles.empty()) {
    // The sea moves: one tile scrolls the material all the tiles share.
    terrain.transform().child(0).gameObject().addComponent<TextureOffSet>().scrollSpeed = 0.04f;
  }
}

/// Turns its object round the vertical axis for ever, one turn per `seconds`:
/// a look only, so it moves nothing while no frame is drawn.
void spin(GameObject& go, float seconds) {
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Spin";
  clip->length = seconds;
  clip->wrap = engine::AnimationClip::Wrap::Loop;
  // Five keys a quarter turn apart, at 0, 0.5, 1, 1.5 and 2 s for a two-second turn. Keys at the
  // start and end alone would not do: 0 and 360 degrees are the same orientation, so nothing would
  // turn between them. That same equality makes the loop join without a jump.
  for (int i = 0; i <= 4; ++i) {
    const float share = static_cast<float>(i) / 4.0f;
    clip->rotationKeys.push_back({share * seconds, glm::angleAxis(share * glm::two_pi<float>(), glm::vec3(0, 1, 0))});
  }
  auto& animation = go.addComponent<engine::Animation>();
  animation.addClip(clip);
  animation.playAutomatically = true;
  animation.culling = engine::Animation::Culling::WhenDrawn;
}

// Makes a drawn part without a collider, placed in its parent's local space and casting no shadow.
// Callers that need either add it to the returned object, as addDoor does.
GameObject& shape(engine::Scene& scene, GameObject& parent, const std::string& name, engine::Mesh::Kind kind,
                  glm::vec3 size, glm::vec3 at, std::shared_ptr<engine::Material> material) {
  GameObject& go = scene.createObject(name, parent);
  go.transform().setLocalPosition(at);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.castShadows = false;
  r.mesh = {kind, size};
  r.material = std::move(material);
  return go;
}

/// What a pickup looks like, so the player sees what to drive through: a
/// spinning nitrous bottle, or a spinning clock. Both go with the volume
/// when it is taken.
void addPickupLook(engine::Scene& scene, GameObject& volume, const std::string& tag) {
  if (tag != "NosPickUp" && tag != "TimePick") return;
  // The spin goes on this child and not on the volume, so the trigger box keeps its orientation
  // while the look turns.
  GameObject& look = scene.createObject(tag + "Look", volume);
  spin(look, 2.0f);
  using Kind = engine::Mesh::Kind;
  if (tag == "NosPickUp") {
    auto bottle = plainMaterial("NitrousBottle", Color::rgb8(40, 140, 255));
    shape(scene, look, "Bottle", Kind::Cylinder, {0.7f, 1.2f, 0.7f}, {0, 0, 0}, bottle);
    shape(scene, look, "Neck", Kind::Cylinder, {0.35f, 0.35f, 0.35f}, {0, 0.75f, 0}, plainMaterial("NitrousNeck", Color::rgb8(220, 225, 235)));
    // Slightly wider than the 0.7 m bottle, so the label's sides stand 2 cm proud of it and are
    // not hidden inside.
    shape(scene, look, "Label", Kind::Box, {0.74f, 0.35f, 0.74f}, {0, 0.1f, 0}, plainMaterial("NitrousLabel", Color::rgb8(255, 60, 40)));
  } else {
    // The cylinder is tipped 90 degrees about x so that its round face looks along z like a wall
    // clock. It is 0.2 m thick, so its front lies at z = -0.1.
    shape(scene, look, "Face", Kind::Cylinder, {1.3f, 0.2f, 1.3f}, {0, 0, 0}, plainMaterial("ClockFace", Color::rgb8(255, 210, 40)))
        .transform()
        .setLocalEulerAngles({90, 0, 0});
    auto hands = plainMaterial("ClockHands", Color::rgb8(30, 30, 30));
    // Both hands sit at z = -0.13 and are 0.05 thick, so they span -0.155 to -0.105, just in front
    // of the face. Their offsets put one end of each near the centre: this one runs from y = -0.02
    // to 0.38.
    shape(scene, look, "HourHand", Kind::Box, {0.1f, 0.4f, 0.05f}, {0, 0.18f, -0.13f}, hands);
    shape(scene, look, "MinuteHand", Kind::Box, {0.45f, 0.08f, 0.05f}, {0.2f, 0, -0.13f}, hands);
  }
}

// A box the car passes through and that reports contact. An empty tag leaves the object's tag
// alone, which is how checkpoints and fall volumes are made; those get their role from a component
// added to the returned object.
GameObject& addVolume(engine::Scene& scene, GameObject& parent, const std::string& name, const Placement& p,
                      glm::vec3 size, const std::string& tag) {
  GameObject& go = scene.createObject(name, parent);
  if (!tag.empty()) go.setTag(tag);
  place(go, p);
  auto& c = go.addComponent<engine::BoxCollider>();
  c.setSize(size);
  c.setTrigger(true);
  return go;
}

/// A "door" volume sits in front of its gate; the gate (the volume's
/// parent) slides up with its legacy animation when the car enters.
GameObject& addDoor(engine::Scene& scene, GameObject& parent, const std::string& name, const DoorPanel& d) {
  // build() makes the trigger volume a child of the object returned here, so the volume rises
  // together with the gate.
  GameObject& door = scene.createObject(name, parent);
  place(door, d.place);
  auto clip = std::make_shared<engine::AnimationClip>();
  clip->name = "Door_Open";
  clip->length = d.seconds;
  clip->wrap = engine::AnimationClip::Wrap::Once;
  // The keys hold the gate's world position. That also serves as its local position because
  // neither the "Volumes" parent nor the level root is moved from the origin. A gate at y = 3 with
  // a lift of 7 ends at y = 10.
  clip->positionKeys = {{0, d.place.position}, {d.seconds, d.place.position + glm::vec3(0, d.lift, 0)}};
  auto& animation = door.addComponent<engine::Animation>();
  animation.addClip(clip);
  animation.playAutomatically = true;
  animation.setEnabled(false);  // the car entering the volume enables it
  GameObject& panel = shape(scene, door, "DoorPanel", engine::Mesh::Kind::Box, d.size, {0, 0, 0},
                            surface(name + "Panel", d.color, "stripes", d.size));
  // shape() turns shadows off; a solid gate across the road needs one.
  panel.getComponent<engine::MeshRenderer>()->castShadows = true;
  // The solid collider belongs to the panel, apart from the trigger on the volume, so the gate
  // blocks the road until it has risen.
  panel.addComponent<engine::BoxCollider>().setSize(d.size);
  return door;
}

/// Floating sparks while the car is in a low-gravity zone, and a burst where
/// it leaves.
void addGravityEffects(engine::Scene& scene, GameObject& zone, glm::vec3 size) {
  auto& handler = zone.addComponent<GravitycameraHandler>();
  GameObject& field = scene.createObject("GravityField", zone);
  auto& sparks = field.addComponent<engine::ParticleSystem>();
  sparks.kind = "sparks";
  // 0.05 sparks a second for each square metre of ground, capped at 400: a 40 by 100 m zone emits
  // 200, and the cap is reached at 8000 square metres. It keeps large zones from flooding the
  // particle system.
  sparks.emissionRate = std::min(400.0f, size.x * size.z * 0.05f);
  sparks.startColor = Color::rgb8(150, 110, 255);
  field.setActive(false);
  handler.gravitycamera = field;
  GameObject& end = scene.createObject("GravityEnd", zone);
  // Half the zone's length along its local +z, so the burst stands at the end for a car driving
  // that way: 50 m from the centre of a 100 m zone.
  end.transform().setLocalPosition({0, 0, size.z / 2});
  auto& burst = end.addComponent<engine::ParticleSystem>();
  burst.kind = "confetti";
  burst.emissionRate = 200;
  burst.startColor = Color::rgb8(190, 160, 255);
  // Both effects start inactive, and the handler holds the references to them.
  end.setActive(false);
  handler.Endparticles = end;
}

/// The colour-change gate: an arch in rainbow bands the car drives under.
void addColourGate(engine::Scene& scene, GameObject& volume, glm::vec3 size) {
  const Color bands[] = {Color::rgb8(235, 50, 50), Color::rgb8(255, 160, 30), Color::rgb8(250, 220, 40),
                         Color::rgb8(60, 200, 80), Color::rgb8(50, 130, 240), Color::rgb8(150, 70, 220)};
  const float h = size.y / 2;
  for (float side : {-1.0f, 1.0f}) {
    // Each post is 0.6 m wide and centred 0.3 m outside the volume, so its inner face is flush
    // with the volume's side and the opening keeps its full width. Raised by 0.5, it runs from the
    // volume's bottom to 1 m above its top.
    shape(scene, volume, side < 0 ? "GateLeft" : "GateRight", engine::Mesh::Kind::Box, {0.6f, size.y + 1, 0.6f},
          {side * (size.x / 2 + 0.3f), 0.5f, 0}, plainMaterial("GatePost", Color::rgb8(240, 240, 240)));
  }
  for (int i = 0; i < 6; ++i) {
    // Bands are 0.25 m high and step down by 0.25 m, so they touch without gaps. The first is
    // centred 1 m above the volume's top, the sixth 0.25 m below it. The extra 1.2 m of width
    // covers both posts. No part has a collider, so the car drives through.
    shape(scene, volume, "GateBand" + std::to_string(i), engine::Mesh::Kind::Box, {size.x + 1.2f, 0.25f, 0.5f},
          {0, h + 1 - 0.25f * static_cast<float>(i), 0}, plainMaterial("GateBand" + std::to_string(i), bands[i]));
  }
}

GameObject& withCamera(GameObject& shot) {
  auto& cam = shot.addComponent<engine::Camera>();
  cam.depth = 10;  // over the gameplay cameras while the cutscene runs
  cam.farClipPlane = 900;
  return shot;
}

// Aims a camera at a point by turning the direction into yaw and pitch, with +z as forward and
// positive pitch looking down. From 14 m right, 6 m up and 18 m behind the target, yaw is about
// -38 and pitch about 15 degrees.
GameObject& addShot(engine::Scene& scene, GameObject& cutscene, const std::string& name, glm::vec3 at, glm::vec3 lookAt) {
  GameObject& shot = scene.createObject(name, cutscene);
  shot.transform().setPosition(at);
  // A level's points can put the camera on the spot it should look at: with
  // no direction to look along, the shot keeps the orientation it has.
  const float distance = glm::length(lookAt - at);
  // Written as a negated test so that a NaN distance also ends up here; the division below needs a
  // real, non-zero length.
  if (!(distance > 1e-4f)) {
    spdlog::warn("Cutscene shot {} stands where it should look; it keeps its orientation", name);
    return withCamera(shot);
  }
  const glm::vec3 d = (lookAt - at) / distance;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  // Rounding can push d.y a hair past 1 when looking straight up or down, and asin would then
  // return NaN.
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  shot.transform().setEulerAngles({pitch, yaw, 0});
  return withCamera(shot);
}

/// The fly-over of a level's opening: it opens close on the start (the
/// passengers waiting there, on the levels that have them), the road ahead
/// in the picture, then rises and flies along the driving line, looking a
/// stretch ahead of itself, up over the finish.
std::vector<carcam::FlyThrough::Key> flyOverKeys(const LevelData& level, float seconds) {
  std::vector<glm::vec3> line{level.spawnPoint.position};
  for (const glm::vec3& p : level.drivingLine) line.push_back(p);
  if (line.size() < 2) line.push_back(line.front() + glm::vec3(0, 0, 200));
  std::vector<float> along{0.0f};
  for (std::size_t i = 1; i < line.size(); ++i) along.push_back(along.back() + glm::distance(line[i - 1], line[i]));
  const float total = along.back();
  // The point a fraction `f` of the way along the line, and the way it runs there.
  const auto at = [&](float f) {
    const float d = std::clamp(f, 0.0f, 1.0f) * total;
    std::size_t i = 1;
    while (i + 1 < line.size() && along[i] < d) ++i;
    const float span = along[i] - along[i - 1];
    const float s = span > 1e-4f ? std::clamp((d - along[i - 1]) / span, 0.0f, 1.0f) : 1.0f;
    glm::vec3 way = line[i] - line[i - 1];
    way.y = 0.0f;
    way = glm::length(way) > 1e-4f ? glm::normalize(way) : glm::vec3(0, 0, 1);
    return std::pair{glm::mix(line[i - 1], line[i], s), way};
  };
  constexpr glm::vec3 kUp{0, 1, 0};
  const auto side = [&](glm::vec3 way) { return glm::cross(kUp, way); };

  std::vector<carcam::FlyThrough::Key> keys;
  const auto [spawn, firstWay] = at(0.0f);
  glm::vec3 subject = spawn + firstWay * 16.0f + kUp * 1.0f;
  if (level.props.shots && (level.number == 2 || level.number == 4)) subject = level.props.shots->passengers.position + kUp * 1.0f;
  // Over the road at the start: the roadside plants, which have no
  // colliders to keep the camera out of them, stand off the road (and the
  // level may have no road behind its start).
  keys.push_back({0.0f, spawn + kUp * 5.0f, subject});
  constexpr int kLegs = 4;
  for (int i = 1; i <= kLegs; ++i) {
    const float f = static_cast<float>(i) / kLegs;
    const auto [over, way] = at(f * 0.9f);
    const auto [ahead, unused] = at(f * 0.9f + 0.12f);
    const float height = 8.0f + 20.0f * f;
    keys.push_back({seconds * f, over - way * 10.0f + side(way) * (6.0f + 6.0f * f) + kUp * height, ahead + kUp * 1.0f});
  }
  return keys;
}

/// The opening: four fixed shots of the track for a first level, otherwise a
/// camera that flies along the driving line for `delay` seconds.
GameObject& addCutscene(engine::Scene& scene, GameObject& root, const LevelData& level) {
  GameObject& cutscene = scene.createObject("CutScene", root);
  const glm::vec3 start = level.spawnPoint.position;
  const glm::vec3 end = level.drivingLine.empty() ? start + glm::vec3(0, 0, 200) : level.drivingLine.back();
  const glm::vec3 mid = (start + end) * 0.5f;
  if (level.cutscene.isFirstLevel) {
    addShot(scene, cutscene, "Shot0", start + glm::vec3(14, 6, -18), start);
    addShot(scene, cutscene, "Shot1", mid + glm::vec3(-40, 30, 0), mid).setActive(false);
    addShot(scene, cutscene, "Shot2", end + glm::vec3(10, 8, 20), end).setActive(false);
    addShot(scene, cutscene, "Shot3", start + glm::vec3(0, 4, -12), start + glm::vec3(0, 1, 20)).setActive(false);
  } else {
    GameObject& fly = addShot(scene, cutscene, "FlyOver", start + glm::vec3(0, 25, -40), mid);
    fly.addComponent<carcam::FlyThrough>().keys = flyOverKeys(level, std::max(1.0f, level.cutscene.delay));
  }
  cutscene.setActive(false);
  return cutscene;
}

/// Shown with the cutscene (it is its child) and hidden when it ends.
GameObject& addCutsceneCanvas(engine::Scene& scene, GameObject& cutscene, const LevelData& level) {
  UiBuilder ui(scene);
  GameObject& canvas = ui.canvas("CutsceneCanvas", 20);
  canvas.transform().setParent(&cutscene.transform(), false);
  // Letterbox bars and the level's name.
  ui.panel(canvas, "TopBar", Place{{0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {4000, 90}}, Color(0, 0, 0, 0.85f));
  ui.panel(canvas, "BottomBar", Place{{0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {4000, 90}}, Color(0, 0, 0, 0.85f));
  ui.text(canvas, "LevelName", Place{{0.0f, 0.0f}, {0.0f, 0.0f}, {40, 20}, {700, 50}}, "<b>" + level.name + "</b>", 32,
          Color::white(), engine::Text::Alignment::MiddleLeft);
  return canvas;
}

}  // namespace

// Mode and number are both needed, as the two modes can each have a level with the same number.
std::string LevelBuilder::rootName(const LevelData& level) {
  return "Level_" + std::to_string(level.mode) + "_" + std::to_string(level.number);
}

void LevelBuilder::addTrackPiece(engine::Scene& scene, GameObject& track, const LevelData& level, std::size_t index,
                                 SurfaceMaterialShelf& materials) {
  addPiece(scene, track, level.pieces[index], index, &level.pieces[index] != groundPlane(level), materials);
}

void LevelBuilder::addTerrainTiles(engine::Scene& scene, GameObject& terrain, const LevelData& level, const TrackPiece& ground,
                                   const std::vector<std::vector<SegmentPath>>& traced) {
  addTerrain(scene, terrain, level, ground, &traced);
}

void LevelBuilder::addTaggedVolume(engine::Scene& scene, GameObject& volumes, const LevelData& level, std::size_t i) {
  const auto& v = level.volumes[i];
  const std::string name = v.tag + std::to_string(i);
  GameObject& holder = v.door ? addDoor(scene, volumes, "Door" + std::to_string(i), *v.door) : volumes;
  GameObject& go = addVolume(scene, holder, name, v.place, v.size, v.tag);
  addPickupLook(scene, go, v.tag);
  if (v.tag == "Gravity") addGravityEffects(scene, go, v.size);
  if (v.tag == "ColorChange") addColourGate(scene, go, v.size);
}

void LevelBuilder::addCheckpoint(engine::Scene& scene, GameObject& volumes, const LevelData& level, std::size_t i) {
  addVolume(scene, volumes, "CheckPoint" + std::to_string(i), level.checkpoints[i].place, level.checkpoints[i].size, "")
      .addComponent<GetCheckPoint>();
}

void LevelBuilder::addFallVolume(engine::Scene& scene, GameObject& volumes, const LevelData& level, std::size_t i) {
  const Volume& v = level.fallVolumes[i];
  addVolume(scene, volumes, "FallVolume" + std::to_string(i), v.place, v.size, "").addComponent<CheckPoint_Respawn>();
}

void LevelBuilder::describe(GameObject& root, const LevelData& level) {
  root.setName(rootName(level));
  float floorY = std::numeric_limits<float>::max();
  for (const Volume& v : level.fallVolumes) floorY = std::min(floorY, v.place.position.y - v.size.y / 2);
  root.getComponent<FallFloor>()->floorY = floorY;
  root.getComponent<DrivingLine>()->waypoints = level.drivingLine;

  // The spawner reads the local values, which for a root-level object are
  // the world's: keep it directly under the level root at the origin.
  GameObject& spawn = root.transform().find("SpawnPoint")->gameObject();
  place(spawn, level.spawnPoint);
  place(root.transform().find("StartPoint")->gameObject(), level.startPoint);

  GameObject& sun = root.transform().find("DirectionalLight")->gameObject();
  const glm::vec3 d = glm::normalize(level.lighting.sunDirection);
  sun.transform().setEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0});
  auto& light = *sun.getComponent<engine::Light>();
  light.color = toColor(level.lighting.sunColor);
  light.intensity = level.lighting.sunIntensity;
  light.castShadows = true;

  auto& arch = *root.getComponent<LevelArchitechture>();
  arch.spawnPoint = spawn.transform();
  arch.containsCutScene = level.cutscene.containsCutScene;
  arch.isFirstLevel = level.cutscene.isFirstLevel;
  arch.delay = level.cutscene.delay;
  arch.skycolor = toColor(level.lighting.sky);
  arch.equatorcolr = toColor(level.lighting.equator);
  arch.groundcolor = toColor(level.lighting.ground);
  arch.fog_Color = toColor(level.lighting.fog);
  const ThemeAir air = airOf(themeOf(level));
  arch.fogDensity = air.fogDensity;
  arch.cloudCover = air.cloudCover;
  arch.skyBox = std::make_shared<engine::Material>();
  arch.skyBox->name = "Sky_" + level.name;
  arch.skyBox->color = Color::white();  // the gradient texture carries the colours
  auto skyTexture = std::make_shared<engine::Texture>();
  skyTexture->name = "SkyGradient";
  skyTexture->pattern = "gradient";
  skyTexture->colorA = toColor(level.lighting.skyHorizon);
  skyTexture->colorB = toColor(level.lighting.skyTop);
  arch.skyBox->mainTexture = skyTexture;
  arch.directional_light = sun;
  arch.isRain = level.isRain;
  arch.medals = level.medals;
}

GameObject& LevelBuilder::build(engine::Scene& scene, const LevelData& level, const CarModelBuilder& playerCar) {
  auto hold = scene.engine().holdAwakes();
  GameObject& root = scene.createObject(rootName(level));

  GameObject& track = scene.createObject("Track", root);
  const TrackPiece* ground = groundPlane(level);
  SurfaceMaterialShelf materials;
  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    addPiece(scene, track, level.pieces[i], i, &level.pieces[i] != ground, materials);
  }
  if (ground) addTerrain(scene, scene.createObject("Terrain", track), level, *ground);
  TrackRunBuilder::build(scene, track, level);

  GameObject& volumes = scene.createObject("Volumes", root);
  for (std::size_t i = 0; i < level.volumes.size(); ++i) addTaggedVolume(scene, volumes, level, i);
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) addCheckpoint(scene, volumes, level, i);
  for (std::size_t i = 0; i < level.fallVolumes.size(); ++i) addFallVolume(scene, volumes, level, i);
  root.addComponent<FallFloor>();
  root.addComponent<DrivingLine>();

  scene.createObject("SpawnPoint", root);
  scene.createObject("StartPoint", root).setTag("StartPoint");
  GameObject& sun = scene.createObject("DirectionalLight", root);
  sun.addComponent<engine::Light>();
  sun.setActive(false);  // switched on by the controller before the first frame

  auto& arch = root.addComponent<LevelArchitechture>();
  describe(root, level);
  if (level.cutscene.containsCutScene) {
    GameObject& cutscene = addCutscene(scene, root, level);
    arch.cutscene = cutscene;
    arch.CutsceneCanvas = addCutsceneCanvas(scene, cutscene, level);
    CutsceneDressing::build(scene, cutscene, level, arch, playerCar);
  }
  PropBuilder::build(scene, root, level);
  if (level.mode == 1) CutsceneDressing::buildEndingScene(scene, root, level, playerCar);
  root.setActive(false);
  return root;
}

}  // namespace scenes
