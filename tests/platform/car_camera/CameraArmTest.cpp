// The chase cameras never look from inside a wall or a roof: with something
// solid behind or above the car, the follow camera and the car camera's chase
// view pull in along their arm (or swing it up over the car when the wall is
// right at the car's tail) and keep a clear view of the car.

#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/vehicle_kit/TestCar.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;

struct Obstacle {
  const char* name;
  glm::vec3 centre, size;  ///< metres, a solid box
  /// Whether a camera position is on the car's side of the obstacle.
  std::function<bool(glm::vec3)> clear;
};

struct Rig {
  const char* name;
  std::function<engine::Component&(GameObject& camera, engine::Transform& car)> make;
};

struct Case {
  Obstacle obstacle;
  Rig rig;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.rig.name << " with a " << c.obstacle.name; }

const Obstacle kWallBehind{"WallBehind", {0, 5, -4}, {30, 10, 1}, [](glm::vec3 p) { return p.z > -3.5f; }};
// The car's tail (at z = -2) a few centimetres from a tall wall, as after
// reversing into it: the camera stays on the car's side of the wall and far
// enough from the car to show all of it, rather than over its boot.
const Obstacle kWallAtTail{"WallAtTail", {0, 5, -2.6f}, {30, 10, 1}, [](glm::vec3 p) {
                             return p.z > -2.1f && glm::distance(p, glm::vec3(0, 0.7f, 0)) > 3.5f;
                           }};
const Obstacle kLowRoof{"LowRoof", {0, 3, 0}, {30, 1, 60}, [](glm::vec3 p) { return p.y < 2.5f; }};

const Rig kFollow{"FollowCamera", [](GameObject& camera, engine::Transform& car) -> engine::Component& {
                    auto& follow = camera.addComponent<vehicle::FollowCamera>();
                    follow.target = car;
                    return follow;
                  }};
const Rig kChase{"CarCameraChase", [](GameObject& camera, engine::Transform& car) -> engine::Component& {
                   auto& chase = camera.addComponent<carcam::CarCamera>();
                   chase.target = car;
                   return chase;
                 }};

class CameraArm : public testing_support::EngineFixture, public ::testing::WithParamInterface<Case> {};

class LooseThings : public testing_support::EngineFixture, public ::testing::WithParamInterface<bool> {};

// A crate knocked loose between the car and its camera does not pull the
// camera in; the same box standing still does.
TEST_P(LooseThings, OnlyWhatStandsStillPullsTheCameraIn) {
  const bool loose = GetParam();
  testing_support::flatGround(scene());
  GameObject& crate = object("Crate");
  crate.transform().setPosition({0, 2.6f, -5});
  crate.addComponent<engine::BoxCollider>().setSize({1.2f, 1.2f, 1.2f});
  if (loose) {
    auto& body = crate.addComponent<engine::Rigidbody>();
    body.setMass(20.0f);
    body.setUseGravity(false);  // held in the way for the test's length
  }
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 0, 0});
  frames(2);
  GameObject& camera = object("Camera");
  kChase.make(camera, car.root->transform());
  // The crate is on the arm's way: the straight line from above the car to the camera's place.
  run(1.0);
  const glm::vec3 at = camera.transform().position();
  if (loose) {
    EXPECT_LT(at.z, -7.0f) << "the camera stays at its place beyond the crate";
  } else {
    EXPECT_GT(at.z, -4.5f) << "the camera stands on the car's side of the block";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LooseThings, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "LooseCrate" : "StaticBlock"); });

TEST_P(CameraArm, PullsInToKeepAClearViewOfTheCar) {
  const Obstacle& o = GetParam().obstacle;
  testing_support::flatGround(scene());
  GameObject& block = object(o.name);
  block.transform().setPosition(o.centre);
  block.addComponent<engine::BoxCollider>().setSize(o.size);
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 0, 0});
  frames(2);  // the world has stepped: its colliders are in it, as in a level
  GameObject& camera = object("Camera");
  GetParam().rig.make(camera, car.root->transform());

  for (int i = 0; i < 120; ++i) {
    frames(1);
    const glm::vec3 at = camera.transform().position();
    ASSERT_TRUE(o.clear(at)) << "frame " << i << ": camera at (" << at.x << ", " << at.y << ", " << at.z << ")";
  }
  // Nothing solid between the camera and the car.
  const glm::vec3 at = camera.transform().position();
  const glm::vec3 aim = car.root->transform().position() + glm::vec3(0, 0.6f, 0) - at;
  auto hit = engine::PhysicsWorld::of(scene()).raycast(at, glm::normalize(aim), glm::length(aim), &car.vehicle->body());
  EXPECT_FALSE(hit.has_value()) << "the view of the car is blocked";
  EXPECT_GT(glm::dot(camera.transform().forward(), glm::normalize(aim)), 0.9f) << "and it looks at the car";

  // Taken away, the arm lets out to its full length again.
  block.destroy();
  run(3.0);
  EXPECT_LT(camera.transform().position().z, -7.0f);
  EXPECT_GT(camera.transform().position().y, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraArm,
                         ::testing::Values(Case{kWallBehind, kFollow}, Case{kWallBehind, kChase}, Case{kWallAtTail, kFollow},
                                           Case{kWallAtTail, kChase}, Case{kLowRoof, kFollow}, Case{kLowRoof, kChase}),
                         [](const auto& info) { return std::string(info.param.rig.name) + info.param.obstacle.name; });

}  // namespace
