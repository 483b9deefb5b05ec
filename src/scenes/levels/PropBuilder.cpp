/*
 * Turns the validated props of a level into scene objects under the level's root.
 * PropBuilder::build walks the prop lists and hands each entry, with its index, to a builder that
 * creates a numbered object, hangs simple meshes beneath it and attaches the game component that
 * animates it or reacts to cars. Moving parts are left in their resting state: flames inactive,
 * bulbs hidden, stacked pieces kinematic. The builders do no range checks of their own beyond a
 * few floors on derived sizes, so they count on limits such as those noted in LevelProps.h.
 */
#include "scenes/levels/PropBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/track/Distructable.h"
#include "game/track/FlamesCircle.h"
#include "game/track/RunWay_Lights_Handler.h"
#include "game/track/SciFiOffSet.h"
#include "game/track/TextureOffSet.h"
#include "game/track/WaterFall_Texture.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/levels/LevelData.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {
namespace {

using engine::Color;
using engine::GameObject;
using Kind = engine::Mesh::Kind;

// Adds a visible part only: despite the name it has no collider, so callers that need contact add
// one. The position is local to the parent, so parts turn with their prop. It always attaches a
// MeshRenderer, which is why callers may dereference getComponent on the result.
GameObject& solid(engine::Scene& scene, GameObject& parent, const std::string& name, Kind kind, glm::vec3 size,
                  glm::vec3 at, const std::shared_ptr<engine::Material>& m) {
  GameObject& go = scene.createObject(name, parent);
  go.transform().setLocalPosition(at);
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = {kind, size};
  r.material = m;
  r.castShadows = true;
  return go;
}

// Makes the empty object that carries a prop's position and rotation; parts added under it use
// local offsets and need no rotation maths.
GameObject& placed(engine::Scene& scene, GameObject& parent, const std::string& name, const Placement& p) {
  GameObject& go = scene.createObject(name, parent);
  go.transform().setPosition(p.position);
  go.transform().setEulerAngles(p.rotation);
  return go;
}

// ---- Flame rings ----

void addFlameRing(engine::Scene& scene, GameObject& root, const FlameRing& ring, std::size_t index) {
  GameObject& go = placed(scene, root, "FlameRing" + std::to_string(index), ring.place);
  go.setTag(PropBuilder::kFlameRingTag);
  // The frame: short steel tubes round the circle, upright across the track.
  // It has no solid collider: a car that misses the hole flies through the
  // fire rather than into a wall.
  constexpr int kSegments = 20;
  const float r = ring.radius;
  // The tube thickens with the ring but never drops below 0.25 m: radius 4 gives 0.28, radius 3
  // stays at 0.25.
  const float tube = std::max(0.25f, r * 0.07f);
  // The straight distance between neighbouring tube centres, plus 15% so that the ends overlap and
  // the frame closes. Radius 4 gives 8 * sin(9°) = 1.25 m, stretched to about 1.44 m.
  const float chord = 2.0f * r * std::sin(glm::pi<float>() / kSegments) * 1.15f;
  auto steel = plainMaterial("FlameRingSteel", Color::rgb8(70, 70, 78));
  auto tongue = patternedMaterial("FlameTongue", "flames", Color::rgb8(255, 190, 50), Color::rgb8(240, 80, 20), {1, 1});
  auto core = plainMaterial("FlameCore", Color::rgb8(255, 245, 170));
  auto& flames = go.addComponent<FlamesCircle>();
  for (int i = 0; i < kSegments; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
    const glm::vec3 at{std::cos(a) * r, std::sin(a) * r, 0};
    GameObject& segment = solid(scene, go, "Frame" + std::to_string(i), Kind::Capsule, {tube, chord, tube}, at, steel);
    // A capsule's length runs along y, which is the tangent at angle 0; turning by the same angle
    // keeps each tube along the circle.
    segment.transform().setLocalRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    // Every other tube carries a flame, licking inward and up.
    if (i % 2 != 0) continue;
    GameObject& flame = scene.createObject("Flame" + std::to_string(i / 2), go);
    // Slightly inside the frame, 3.72 m out for radius 4. The flame object itself is not turned,
    // so its offsets along y point up at every place on the ring.
    flame.transform().setLocalPosition(at * 0.93f);
    // A tongue of fire with a bright core, and flames rising off it.
    solid(scene, flame, "Tongue", Kind::Sphere, {tube * 3.2f, tube * 7.0f, tube * 3.2f}, {0, tube * 2.2f, 0}, tongue);
    solid(scene, flame, "Core", Kind::Sphere, {tube * 1.8f, tube * 4.0f, tube * 1.8f}, {0, tube * 1.6f, 0}, core);
    auto& fire = flame.addComponent<engine::ParticleSystem>();
    fire.kind = "fire";
    fire.emissionRate = 30;
    fire.startColor = Color::rgb8(255, 150, 40);
    // Sized from the tube so that fire keeps its proportion to the ring. At 30 particles a second
    // living 0.7 s, each flame holds about 21.
    fire.startSize = tube * 5.0f;
    fire.startLifetime = 0.7f;
    fire.startSpeed = 2.5f;
    flame.setActive(false);
    // The component receives its flames through this list; one left out would stay inactive as far
    // as this builder is concerned.
    flames.flames.emplace_back(flame);
  }
  // The hole: a capsule across the ring along the way through.
  auto& hole = go.addComponent<engine::CapsuleCollider>();
  hole.setDirection(engine::CapsuleCollider::Axis::Z);
  hole.setRadius(std::max(0.5f, r - tube));
  // One metre longer than its diameter, so the volume extends along the way through: radius 4
  // leaves a hole of 3.72 m and a height of 8.44 m.
  hole.setHeight(2.0f * std::max(0.5f, r - tube) + 1.0f);
  hole.setTrigger(true);
  hole.setEnabled(false);  // lit 1 s after the start
}

// ---- Breakable stacks ----

void addBreakable(engine::Scene& scene, GameObject& root, const Breakable& b, std::size_t index) {
  GameObject& go = placed(scene, root, "Breakable" + std::to_string(index), b.place);
  const bool barrels = b.kind == "barrels";
  const float s = b.pieceSize;
  auto wood = patternedMaterial("CrateWood", "wood", Color::rgb8(200, 150, 90), Color::rgb8(130, 85, 45), {1, 1});
  auto drum = patternedMaterial("BarrelPaint", "stripes", Color::rgb8(220, 60, 40), Color::rgb8(240, 200, 50), {1, 1});
  int n = 0;
  // Three columns and two layers give 3 + 2 pieces. The count stops at one, so two columns and
  // four layers give 2, 1, 1, 1, the last ones straight above each other.
  for (int layer = 0; layer < b.layers; ++layer) {
    // Each layer sits in the gaps of the one below and has one piece fewer.
    const int columns = std::max(1, b.columns - layer);
    for (int c = 0; c < columns; ++c) {
      // Centres the layer on the stack's origin: three 1 m pieces stand at -1.02, 0 and 1.02, two
      // at -0.51 and 0.51. The 2% spacing, like the 0.1% between layers below, keeps neighbouring
      // colliders from overlapping at the start.
      const float x = (static_cast<float>(c) - static_cast<float>(columns - 1) / 2.0f) * s * 1.02f;
      const glm::vec3 at{x, s / 2 + static_cast<float>(layer) * s * 1.001f, 0};
      GameObject& piece = barrels ? solid(scene, go, "Barrel" + std::to_string(n), Kind::Cylinder, {s * 0.9f, s, s * 0.9f}, at, drum)
                                  : solid(scene, go, "Crate" + std::to_string(n), Kind::Box, {s, s, s}, at, wood);
      // Barrels also collide as boxes, cut to the drum's narrower width.
      piece.addComponent<engine::BoxCollider>().setSize(barrels ? glm::vec3{s * 0.9f, s, s * 0.9f} : glm::vec3{s, s, s});
      auto& body = piece.addComponent<engine::Rigidbody>();
      body.setMass(barrels ? 25.0f : 15.0f);
      body.setKinematic(true);  // stands still until a car hits the stack
      ++n;
    }
  }
  // The stack's reach: a trigger a little larger than the pieces.
  const float width = static_cast<float>(b.columns) * s * 1.02f + 1.0f;
  // Measured from the bottom layer, the widest. Three columns and two layers of 1 m pieces give a
  // trigger 4.06 wide, 2.5 high and 2.6 deep, raised by half its height to stand on the stack's
  // base.
  const float height = static_cast<float>(b.layers) * s + 0.5f;
  auto& reach = go.addComponent<engine::BoxCollider>();
  reach.setSize({width, height, s + 1.6f});
  reach.setCenter({0, height / 2, 0});
  reach.setTrigger(true);
  go.addComponent<Distructable>();
}

// ---- Runway lights ----

void addRunwayLights(engine::Scene& scene, GameObject& root, const RunwayLights& row, std::size_t index) {
  GameObject& go = scene.createObject("RunwayLights" + std::to_string(index), root);
  go.transform().setPosition(row.from);
  // Housings go under a sibling at the same spot, so the object with the chaser has only bulbs as
  // children.
  GameObject& bases = scene.createObject("RunwayLampBases" + std::to_string(index), root);
  bases.transform().setPosition(row.from);
  auto& chaser = go.addComponent<RunWay_Lights_Handler>();
  chaser.delay = row.delay;
  const Color lit{row.color.r, row.color.g, row.color.b, row.color.a};
  auto bulb = plainMaterial("RunwayBulb", lit);
  auto base = plainMaterial("RunwayLampBase", Color::rgb8(45, 45, 50));
  auto glass = plainMaterial("RunwayLampGlass", Color::rgb8(90, 85, 70));
  const glm::vec3 along = row.to - row.from;
  for (int i = 0; i < row.count; ++i) {
    // Spreads the lamps so that the first stands at from and the last at to. A single lamp takes
    // share 0, which avoids dividing by zero; a count of 0 leaves a chaser without lamps.
    const float share = row.count > 1 ? static_cast<float>(i) / static_cast<float>(row.count - 1) : 0.0f;
    const glm::vec3 at = along * share;
    // The housing and its dark glass always show; the chaser lights the bulb over it.
    solid(scene, bases, "LampBase" + std::to_string(i), Kind::Cylinder, {0.5f, 0.16f, 0.5f}, at + glm::vec3(0, 0.08f, 0), base);
    solid(scene, bases, "LampGlass" + std::to_string(i), Kind::Sphere, {0.34f, 0.34f, 0.34f}, at + glm::vec3(0, 0.2f, 0), glass);
    // Slightly larger than the glass and almost concentric, so a lit bulb covers it completely.
    GameObject& lamp = solid(scene, go, "Lamp" + std::to_string(i), Kind::Sphere, {0.4f, 0.4f, 0.4f}, at + glm::vec3(0, 0.22f, 0), bulb);
    lamp.getComponent<engine::MeshRenderer>()->castShadows = false;
    // Only the renderer is off; the lamp object stays active.
    lamp.getComponent<engine::MeshRenderer>()->setEnabled(false);
  }
}

// ---- Scrolling panels and waterfalls ----

/// Long enough to reach the ground under a raised road.
constexpr float kPostLength = 14.0f;

void addScroller(engine::Scene& scene, GameObject& root, const Scroller& s, std::size_t index) {
  GameObject& go = placed(scene, root, "Scroller" + std::to_string(index), s.place);
  const bool arrows = s.kind == "arrows";
  // Keeps the chevrons roughly square: a 6 by 2 panel repeats the picture three times. The floors
  // prevent division by a tiny height and a repeat count of zero.
  const glm::vec2 repeats{std::max(1.0f, std::round(s.size.x / std::max(0.1f, s.size.y))), 1.0f};
  auto m = arrows ? patternedMaterial("ArrowPanel", "chevrons", Color::rgb8(255, 200, 30), Color::rgb8(25, 25, 30), repeats)
                  : patternedMaterial("SciFiPanel", "grid", Color::rgb8(60, 230, 255), Color::rgb8(10, 30, 60),
                                      {1.0f, std::max(1.0f, s.size.y / 2)});
  // Shifted back by half the panel's depth, so the face stands proud on the local -z side and the
  // frame backs it on the other.
  solid(scene, go, "Frame", Kind::Box, s.size + glm::vec3(0.3f, 0.3f, 0), {0, 0, s.size.z * 0.5f}, plainMaterial("PanelFrame", Color::rgb8(40, 40, 46)));
  GameObject& face = solid(scene, go, "Face", Kind::Box, s.size, {0, 0, 0}, m);
  // A post under the sign down to whatever it stands on.
  solid(scene, go, "Post", Kind::Cylinder, {0.3f, kPostLength, 0.3f}, {0, -s.size.y / 2 - kPostLength / 2, s.size.z},
        plainMaterial("PanelPost", Color::rgb8(60, 60, 66)));
  if (arrows) {
    face.addComponent<TextureOffSet>().scrollSpeed = s.speed;
  } else {
    face.addComponent<SciFiOffSet>().scrollSpeed = s.speed;
  }
}

void addWaterfall(engine::Scene& scene, GameObject& root, const Waterfall& w, std::size_t index) {
  GameObject& go = placed(scene, root, "Waterfall" + std::to_string(index), w.place);
  auto water = patternedMaterial("WaterfallWater", "water", Color::rgb8(200, 235, 255), Color::rgb8(60, 130, 200),
                         {std::max(1.0f, w.size.x / 6.0f), std::max(1.0f, w.size.y / 6.0f)});
  // The cliff it pours over, behind the sheet.
  solid(scene, go, "Cliff", Kind::Box, {w.size.x + 8, w.size.y + 4, 6}, {0, 0, -3.5f - w.size.z},
        patternedMaterial("WaterfallCliff", "rock", Color::rgb8(120, 110, 100), Color::rgb8(70, 64, 58), {3, 6}));
  // The sheet is centred on its place and faces local +z, with the cliff's front 0.5 m plus half
  // the sheet's depth behind its back. Neither gets a collider here.
  GameObject& sheet = solid(scene, go, "Sheet", Kind::Box, w.size, {0, 0, 0}, water);
  sheet.getComponent<engine::MeshRenderer>()->castShadows = false;
  // The sheet runs down: its texture moves against its own v direction.
  sheet.addComponent<WaterFall_Texture>().speed = w.speed;
  GameObject& spray = scene.createObject("Spray", go);
  // At the foot of the sheet, half its height below the centre.
  spray.transform().setLocalPosition({0, -w.size.y / 2, 0});
  auto& mist = spray.addComponent<engine::ParticleSystem>();
  mist.kind = "smoke";
  // Wider falls make more mist, 30 puffs a second at 10 m, capped from 20 m on.
  mist.emissionRate = std::min(60.0f, w.size.x * 3);
  mist.startColor = Color(0.9f, 0.95f, 1.0f, 0.6f);
  mist.startSize = 2.5f;
  mist.startLifetime = 2.0f;
  mist.startSpeed = 2.0f;
}

}  // namespace

// The scenes:: qualifier matters: an unqualified call would find this member first and recurse
// forever. The same holds for addBreakable below.
void PropBuilder::addFlameRing(engine::Scene& scene, GameObject& levelRoot, const FlameRing& ring, std::size_t index) {
  scenes::addFlameRing(scene, levelRoot, ring, index);
}

void PropBuilder::addBreakable(engine::Scene& scene, GameObject& levelRoot, const Breakable& stack, std::size_t index) {
  scenes::addBreakable(scene, levelRoot, stack, index);
}

// Indices restart at 0 for each list, so names are unique within a kind. Empty lists add nothing,
// and the opening and shots are not built here.
void PropBuilder::build(engine::Scene& scene, GameObject& levelRoot, const LevelData& level) {
  const LevelProps& p = level.props;
  for (std::size_t i = 0; i < p.flameRings.size(); ++i) addFlameRing(scene, levelRoot, p.flameRings[i], i);
  for (std::size_t i = 0; i < p.breakables.size(); ++i) addBreakable(scene, levelRoot, p.breakables[i], i);
  for (std::size_t i = 0; i < p.runwayLights.size(); ++i) addRunwayLights(scene, levelRoot, p.runwayLights[i], i);
  for (std::size_t i = 0; i < p.scrollers.size(); ++i) addScroller(scene, levelRoot, p.scrollers[i], i);
  for (std::size_t i = 0; i < p.waterfalls.size(); ++i) addWaterfall(scene, levelRoot, p.waterfalls[i], i);
}

}  // namespace scenes
