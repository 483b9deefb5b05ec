// Flame rings, breakable stacks, runway lights, texture scrollers and the
// orbiting camera, each on a few objects of their own.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/track/CameraRotation.h"
#include "game/track/Distructable.h"
#include "game/track/FlamesCircle.h"
#include "game/track/RunWay_Lights_Handler.h"
#include "game/track/SciFiOffSet.h"
#include "game/track/TextureOffSet.h"
#include "game/track/WaterFall_Texture.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "support/EngineFixture.h"

namespace {

// Helpers for tests that build their few objects by hand in a bare scene, with no level loaded.
class Props : public testing_support::EngineFixture {
protected:
  // A new material on each call, so an offset written by one scroller cannot show up on another
  // object's renderer.
  std::shared_ptr<engine::Material> material() {
    auto m = std::make_shared<engine::Material>();
    m->name = "Panel";
    return m;
  }
  engine::MeshRenderer& panel(engine::GameObject& go) {
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.material = material();
    return r;
  }
};

// ---- Flame rings ----

struct RingCase {
  // Sets the starting state of the ring's collider as well as that of the flames.
  bool flamesLitInScene;
  double at;      ///< seconds of game time
  bool burning;   ///< flames and collider on
};

class FlameRing : public Props, public ::testing::WithParamInterface<RingCase> {};

// Builds a ring of three flames around a trigger collider, runs to one moment of the cycle and
// checks that flames and collider agree. The state changes every four seconds after the first call
// at one second, so the rows sit 0.1 seconds to either side of a change.
TEST_P(FlameRing, SwitchesWithItsColliderOnItsRhythm) {
  const RingCase& c = GetParam();
  engine::GameObject& ring = object("Ring");
  auto& hole = ring.addComponent<engine::CapsuleCollider>();
  hole.setTrigger(true);
  hole.setEnabled(c.flamesLitInScene);
  auto& flames = ring.addComponent<FlamesCircle>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& flame = object("Flame", &ring);
    flame.setActive(c.flamesLitInScene);
    // The list is filled by hand before the first frame runs, so the component has its flames when
    // it starts.
    flames.flames.emplace_back(flame);
  }
  run(c.at);
  for (const auto& flame : flames.flames) EXPECT_EQ(flame->activeSelf(), c.burning) << "at " << c.at;
  EXPECT_EQ(hole.enabled(), c.burning) << "at " << c.at;
}

// On 1 s in, off at 5, on at 9, off at 13; a ring lit in the scene stays lit
// at the first call.
INSTANTIATE_TEST_SUITE_P(Table, FlameRing,
                         ::testing::Values(RingCase{false, 0.9, false}, RingCase{false, 1.1, true}, RingCase{false, 4.9, true},
                                           RingCase{false, 5.1, false}, RingCase{false, 9.1, true}, RingCase{false, 13.1, false},
                                           RingCase{true, 0.9, true}, RingCase{true, 1.1, true}, RingCase{true, 5.1, false}),
                         [](const auto& info) {
                           // Test names cannot hold a decimal point, so the time is given in
                           // tenths: 0.9 in a dark ring becomes DarkInSceneAt9Tenths.
                           return std::string(info.param.flamesLitInScene ? "LitInScene" : "DarkInScene") + "At" +
                                  std::to_string(static_cast<int>(info.param.at * 10)) + "Tenths";
                         });

// ---- Breakable stacks ----

struct Stack {
  // These pointers are borrowed: the scene made the objects, and the struct must not outlive it.
  engine::GameObject* root;
  Distructable* prop;
  // Only the crates' bodies. The prop's own parts list is one longer, because it also has an entry
  // for the sign.
  std::vector<engine::Rigidbody*> pieces;
};

Stack stack(engine::Scene& scene, int pieces) {
  Stack s;
  s.root = &scene.createObject("Stack");
  for (int i = 0; i < pieces; ++i) {
    engine::GameObject& crate = scene.createObject("Crate", *s.root);
    crate.transform().setLocalPosition({static_cast<float>(i), 0.5f, 0});
    crate.addComponent<engine::BoxCollider>();
    auto& body = crate.addComponent<engine::Rigidbody>();
    // Kinematic bodies stay where they are put, and the tests read this flag to tell whether the
    // stack has been let loose.
    body.setKinematic(true);
    s.pieces.push_back(&body);
  }
  // A child with nothing to scatter is passed over.
  scene.createObject("Sign", *s.root);
  auto& reach = s.root->addComponent<engine::BoxCollider>();
  reach.setTrigger(true);
  s.prop = &s.root->addComponent<Distructable>();
  return s;
}

// Feeds the trigger two colliders by hand: one with no vehicle above it, which must change
// nothing, and one on a child of a vehicle, which must free every crate.
TEST_F(Props, AStackScattersOnlyWhenAVehicleHitsIt) {
  Stack s = stack(scene(), 3);
  frames(1);
  // Three crates and the sign make four entries. They are there after one frame, and the sign
  // keeps its place as an empty entry, which scattering has to skip.
  ASSERT_EQ(s.prop->parts.size(), 4u);
  EXPECT_FALSE(s.prop->parts[3]);

  // A crate of another stack bumping into it.
  engine::GameObject& loose = object("LooseCrate");
  auto& looseBox = loose.addComponent<engine::BoxCollider>();
  s.prop->onTriggerEnter(looseBox);
  EXPECT_FALSE(s.prop->broken());
  for (engine::Rigidbody* piece : s.pieces) EXPECT_TRUE(piece->isKinematic());

  // A car: its collider on a child of the vehicle's root.
  engine::GameObject& car = object("Car");
  car.setActive(false);  // the root stays a bare vehicle: no wheels to set up
  car.addComponent<vehicle::VehicleRoot>();
  engine::GameObject& body = object("CarBody", &car);
  auto& bodyBox = body.addComponent<engine::BoxCollider>();
  // The vehicle has to be found by going up from the collider to its parent, and it has to be
  // found although the car is inactive.
  s.prop->onTriggerEnter(bodyBox);
  EXPECT_TRUE(s.prop->broken());
  for (engine::Rigidbody* piece : s.pieces) EXPECT_FALSE(piece->isKinematic());
}

TEST_F(Props, AStackWithNoChildrenBreaksIntoNothing) {
  // Drops lines logged earlier, so the check at the end sees only what this test caused.
  engine::log::clearRecentLines();
  engine::GameObject& empty = object("EmptyStack");
  auto& prop = empty.addComponent<Distructable>();
  engine::GameObject& car = object("Car");
  car.setActive(false);
  car.addComponent<vehicle::VehicleRoot>();
  // Here the collider sits on the vehicle's root itself, so the search for a vehicle must include
  // the collider's own object and not just its parents.
  auto& box = car.addComponent<engine::BoxCollider>();
  frames(1);
  prop.onTriggerEnter(box);
  EXPECT_TRUE(prop.broken());
  EXPECT_TRUE(prop.parts.empty());
  EXPECT_FALSE(engine::log::recentlyLogged("[error]"));
}

// ---- Runway lights ----

struct RunwayCase {
  int lamps;
  double at;                 ///< seconds after the first frame
  // Needs one entry for each lamp, since the test indexes it by lamp number.
  std::vector<bool> lit;     ///< per lamp
};

class RunwayLights : public Props, public ::testing::WithParamInterface<RunwayCase> {};

// For four lamps at 2.7 seconds: the second round began at 1.5, so 1.2 seconds have passed in it,
// and lamps 0, 1 and 2 came on at 0, 0.5 and 1.0 of that round. Lamp 3 stays dark.
TEST_P(RunwayLights, ChaseAlongAllButTheLastLamp) {
  const RunwayCase& c = GetParam();
  engine::GameObject& row = object("Runway");
  std::vector<engine::MeshRenderer*> bulbs;
  for (int i = 0; i < c.lamps; ++i) {
    auto& bulb = panel(object("Lamp", &row));
    // All bulbs start dark, so a lit one can only have been lit by the handler.
    bulb.setEnabled(false);
    bulbs.push_back(&bulb);
  }
  row.addComponent<RunWay_Lights_Handler>().delay = 0.5f;
  // The handler starts on this frame, and the times in the table count from it.
  frames(1);
  run(c.at);
  // With no lamps the loop checks nothing; that row only shows that the handler runs for three
  // seconds on an empty row.
  for (int i = 0; i < c.lamps; ++i) EXPECT_EQ(bulbs[static_cast<std::size_t>(i)]->enabled(), c.lit[static_cast<std::size_t>(i)]) << "lamp " << i;
}

// Lamps 0, 1, 2 half a second apart; 1.5 s in all go dark and lamp 0 lights
// again; lamp 3 never lights. One lamp or none: nothing lights.
INSTANTIATE_TEST_SUITE_P(Table, RunwayLights,
                         ::testing::Values(RunwayCase{4, 0.1, {true, false, false, false}},
                                           RunwayCase{4, 0.6, {true, true, false, false}},
                                           RunwayCase{4, 1.1, {true, true, true, false}},
                                           RunwayCase{4, 1.6, {true, false, false, false}},
                                           RunwayCase{4, 2.7, {true, true, true, false}}, RunwayCase{1, 3.0, {false}},
                                           RunwayCase{0, 3.0, {}}),
                         [](const auto& info) {
                           return std::to_string(info.param.lamps) + "LampsAt" + std::to_string(static_cast<int>(info.param.at * 10)) +
                                  "Tenths";
                         });

// ---- Texture scrollers ----

TEST_F(Props, ScrollersFollowTheRunningGameTime) {
  auto& arrows = object("Arrows");
  auto& arrowRenderer = panel(arrows);
  arrows.addComponent<TextureOffSet>();
  auto& scifi = object("SciFi");
  auto& scifiRenderer = panel(scifi);
  scifi.addComponent<SciFiOffSet>();
  run(10);
  // Uses the clock's real reading, because a run of ten seconds in whole frames may not end at
  // exactly ten.
  const float t = static_cast<float>(time().time());
  // The last physics step ran at most one fixed step before now.
  const float step = time().fixedDeltaTime();
  // Both scrollers move at -0.2 per second, one along x and the other along y, which gives -2
  // after ten seconds. The tolerance is the distance covered in the clock's error plus one physics
  // step: with a step of 0.02 and no clock error, 0.004.
  EXPECT_NEAR(arrowRenderer.material->mainTextureOffset.x, -2.0f, 0.2f * (std::abs(t - 10.0f) + step));
  EXPECT_EQ(arrowRenderer.material->mainTextureOffset.y, 0.0f);
  EXPECT_EQ(scifiRenderer.material->mainTextureOffset.x, 0.0f);
  EXPECT_NEAR(scifiRenderer.material->mainTextureOffset.y, -2.0f, 0.2f * (std::abs(t - 10.0f) + step));
}

TEST_F(Props, AStillWaterfallKeepsItsHeightAndLosesItsSideways) {
  auto& fall = object("Waterfall");
  auto& renderer = panel(fall);
  renderer.material->mainTextureOffset = {0.3f, 0.7f};
  // At speed 0 the height must stay at 0.7 while the sideways 0.3 is overwritten with 0.
  fall.addComponent<WaterFall_Texture>().speed = 0;
  run(1);
  EXPECT_EQ(renderer.material->mainTextureOffset, glm::vec2(0.0f, 0.7f));

  fall.getComponent<WaterFall_Texture>()->speed = 0.5f;
  const double before = time().time();
  run(2);
  // The scroll goes on from the height it had, not from the total running time: two seconds at 0.5
  // take 0.7 to about 1.7, and the offset is not wrapped at 1.
  EXPECT_NEAR(renderer.material->mainTextureOffset.y, 0.7f + 0.5f * static_cast<float>(time().time() - before), 1e-3f);
}

// ---- The orbiting camera ----

TEST_F(Props, WithNoTouchTheOrbitSettlesAndTheViewOpensToSixty) {
  engine::GameObject& pivot = object("Pivot");
  pivot.transform().setPosition({2, 0, 3});
  engine::GameObject& cam = object("OrbitCamera");
  // Ten units from the pivot on the ground plane and two above it, the distance and height checked
  // at the end.
  cam.transform().setPosition({2, 2, -7});
  auto& view = cam.addComponent<engine::Camera>();
  view.fieldOfView = 50;
  auto& orbit = cam.addComponent<CameraRotation>();
  orbit.cameraRotateSpeed = 20;
  orbit.vehicleRoot = pivot.transform();
  // Long enough for both the orbit speed and the field of view, which starts at 50, to settle.
  run(8);
  EXPECT_NEAR(orbit.x, 20 * 0.02f, 1e-4f);
  EXPECT_NEAR(view.fieldOfView, 60.0f, 0.01f);
  // It circles the pivot: same distance and height, a different place.
  const glm::vec3 p = cam.transform().position();
  EXPECT_NEAR(glm::length(glm::vec2(p.x - 2, p.z - 3)), 10.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  // Without this, a camera that never moved would pass the distance and height checks too.
  EXPECT_GT(glm::length(p - glm::vec3(2, 2, -7)), 1.0f);
}

}  // namespace
