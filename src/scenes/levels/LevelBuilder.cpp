#include "scenes/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

#include "game/gameplay/LevelArchitechture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/path/PathMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexMeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/ui/UiBuilder.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;

Color toColor(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

/// The darker second colour of a surface pattern.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

std::shared_ptr<engine::Material> surface(const std::string& name, glm::vec4 colour, const std::string& pattern,
                                          glm::vec3 size) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  if (pattern.empty()) {
    m->color = toColor(colour);
    return m;
  }
  auto t = std::make_shared<engine::Texture>();
  t->name = pattern;
  t->pattern = pattern;
  t->colorA = toColor(colour);
  t->colorB = shade(toColor(colour), pattern == "checker" ? 0.05f : 0.75f);
  m->mainTexture = t;
  // About one repeat every four metres, so the road's pattern reads at speed.
  m->mainTextureScale = {std::max(1.0f, size.x / 4.0f), std::max(1.0f, size.z / 4.0f)};
  return m;
}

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
  return engine::Mesh::Kind::Box;
}

void addSolid(GameObject& go, const TrackPiece& piece) {
  const glm::vec3 s = piece.size;
  switch (piece.shape) {
    case PieceShape::Box:
      go.addComponent<engine::BoxCollider>().setSize(s);
      break;
    case PieceShape::Plane:
      // A plane is a thin slab whose top is the drawn surface.
      go.addComponent<engine::BoxCollider>().setSize({s.x, 0.2f, s.z});
      go.getComponent<engine::BoxCollider>()->setCenter({0, -0.1f, 0});
      break;
    case PieceShape::Sphere:
      go.addComponent<engine::SphereCollider>().setRadius(s.x / 2);
      break;
    case PieceShape::Ramp: {
      const glm::vec3 h = s / 2.0f;
      go.addComponent<engine::ConvexMeshCollider>().setPoints({{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, h.z},
                                                               {h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}});
      break;
    }
    case PieceShape::Cylinder: {
      std::vector<glm::vec3> points;
      constexpr int kSides = 16;
      for (int i = 0; i < kSides; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kSides;
        const float x = std::cos(a) * s.x / 2, z = std::sin(a) * s.z / 2;
        points.push_back({x, -s.y / 2, z});
        points.push_back({x, s.y / 2, z});
      }
      go.addComponent<engine::ConvexMeshCollider>().setPoints(std::move(points));
      break;
    }
  }
}

void addPiece(engine::Scene& scene, GameObject& parent, const TrackPiece& piece, std::size_t index) {
  GameObject& go = scene.createObject("Piece" + std::to_string(index), parent);
  place(go, piece.place);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {meshKind(piece.shape), piece.size};
  r.material = surface(go.name(), piece.color, piece.texture, piece.size);
  addSolid(go, piece);
}

/// What a pickup looks like, so the player sees what to drive through.
void addPickupLook(engine::Scene& scene, GameObject& volume, const std::string& tag) {
  if (tag != "NosPickUp" && tag != "TimePick") return;
  GameObject& look = scene.createObject(tag + "Look", volume);
  auto& r = look.addComponent<engine::MeshRenderer>();
  r.castShadows = false;
  r.material = std::make_shared<engine::Material>();
  if (tag == "NosPickUp") {
    r.mesh = {engine::Mesh::Kind::Cylinder, {0.7f, 1.4f, 0.7f}};
    r.material->name = "NitrousBottle";
    r.material->color = Color::rgb8(40, 140, 255);
  } else {
    r.mesh = {engine::Mesh::Kind::Sphere, {1.2f, 1.2f, 1.2f}};
    r.material->name = "ClockPickup";
    r.material->color = Color::rgb8(255, 210, 40);
  }
}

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

GameObject& withCamera(GameObject& shot) {
  auto& cam = shot.addComponent<engine::Camera>();
  cam.depth = 10;  // over the gameplay cameras while the cutscene runs
  cam.farClipPlane = 900;
  return shot;
}

GameObject& addShot(engine::Scene& scene, GameObject& cutscene, const std::string& name, glm::vec3 at, glm::vec3 lookAt) {
  GameObject& shot = scene.createObject(name, cutscene);
  shot.transform().setPosition(at);
  // A level's points can put the camera on the spot it should look at: with
  // no direction to look along, the shot keeps the orientation it has.
  const float distance = glm::length(lookAt - at);
  if (!(distance > 1e-4f)) {
    spdlog::warn("Cutscene shot {} stands where it should look; it keeps its orientation", name);
    return withCamera(shot);
  }
  const glm::vec3 d = (lookAt - at) / distance;
  const float yaw = glm::degrees(std::atan2(d.x, d.z));
  const float pitch = glm::degrees(-std::asin(std::clamp(d.y, -1.0f, 1.0f)));
  shot.transform().setEulerAngles({pitch, yaw, 0});
  return withCamera(shot);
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
    auto& mover = fly.addComponent<path::PathMover>();
    mover.orientToPath = false;
    const float seconds = std::max(1.0f, level.cutscene.delay);
    mover.waypoints = {mid + glm::vec3(30, 35, 0), end + glm::vec3(0, 25, 40)};
    mover.speed = (glm::length(mover.waypoints[0] - fly.transform().position()) +
                   glm::length(mover.waypoints[1] - mover.waypoints[0])) / seconds;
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

GameObject& LevelBuilder::build(engine::Scene& scene, const LevelData& level) {
  auto hold = scene.engine().holdAwakes();
  GameObject& root = scene.createObject("Level_" + std::to_string(level.mode) + "_" + std::to_string(level.number));

  GameObject& track = scene.createObject("Track", root);
  for (std::size_t i = 0; i < level.pieces.size(); ++i) addPiece(scene, track, level.pieces[i], i);

  GameObject& volumes = scene.createObject("Volumes", root);
  for (std::size_t i = 0; i < level.volumes.size(); ++i) {
    const auto& v = level.volumes[i];
    GameObject& go = addVolume(scene, volumes, v.tag + std::to_string(i), v.place, v.size, v.tag);
    addPickupLook(scene, go, v.tag);
  }
  for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
    addVolume(scene, volumes, "CheckPoint" + std::to_string(i), level.checkpoints[i].place, level.checkpoints[i].size, "");
  }
  for (std::size_t i = 0; i < level.fallVolumes.size(); ++i) {
    addVolume(scene, volumes, "FallVolume" + std::to_string(i), level.fallVolumes[i].place, level.fallVolumes[i].size, "");
  }

  GameObject& spawn = scene.createObject("SpawnPoint", root);
  // The spawner reads the local values, which for a root-level object are
  // the world's: keep it directly under the level root at the origin.
  place(spawn, level.spawnPoint);
  GameObject& startPoint = scene.createObject("StartPoint", root);
  startPoint.setTag("StartPoint");
  place(startPoint, level.startPoint);

  GameObject& sun = scene.createObject("DirectionalLight", root);
  const glm::vec3 d = glm::normalize(level.lighting.sunDirection);
  sun.transform().setEulerAngles({glm::degrees(-std::asin(d.y)), glm::degrees(std::atan2(d.x, d.z)), 0});
  auto& light = sun.addComponent<engine::Light>();
  light.color = toColor(level.lighting.sunColor);
  light.intensity = level.lighting.sunIntensity;
  light.castShadows = true;
  sun.setActive(false);  // switched on by the controller before the first frame

  auto& arch = root.addComponent<LevelArchitechture>();
  arch.spawnPoint = spawn.transform();
  arch.containsCutScene = level.cutscene.containsCutScene;
  arch.isFirstLevel = level.cutscene.isFirstLevel;
  arch.delay = level.cutscene.delay;
  arch.skycolor = toColor(level.lighting.sky);
  arch.equatorcolr = toColor(level.lighting.equator);
  arch.groundcolor = toColor(level.lighting.ground);
  arch.fog_Color = toColor(level.lighting.fog);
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
  if (level.cutscene.containsCutScene) {
    GameObject& cutscene = addCutscene(scene, root, level);
    arch.cutscene = cutscene;
    arch.CutsceneCanvas = addCutsceneCanvas(scene, cutscene, level);
  }
  root.setActive(false);
  return root;
}

}  // namespace scenes
