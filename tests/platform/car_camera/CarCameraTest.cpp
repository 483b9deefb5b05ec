// The car camera rig: the chase view settles behind and above a moving car,
// modes cycle and clamp, the cinematic view holds a trackside viewpoint, and
// the first car camera is found in a fixed order.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"
#include "support/EngineFixture.h"

using namespace engine;
using carcam::CarCamera;
using carcam::CarCameraMode;
using carcam::findFirstCarCamera;

namespace {

// Drives its object forward (its +Z) at a set speed, in update.
struct Driver : Component {
  float speed = 0.0f;
  void update() override { transform().translate(transform().forward() * speed * engine().time().deltaTime()); }
};

class CarCameras : public testing_support::EngineFixture {
protected:
  CarCameras() {
    car = &object("car").addComponent<Driver>();
    rig = &object("camera").addComponent<CarCamera>();
    rig->target = Ref<Transform>(car->transform());
  }
  glm::vec3 cameraPos() { return rig->transform().position(); }
  glm::vec3 carPos() { return car->transform().position(); }
  // How straight the camera looks at a point: 1 is dead on.
  float aimAt(glm::vec3 p) { return glm::dot(rig->transform().forward(), glm::normalize(p - cameraPos())); }

  Driver* car = nullptr;
  CarCamera* rig = nullptr;
};

TEST_F(CarCameras, ChaseEndsBehindAndAboveTheCarAfterItMovesAndTurns) {
  car->speed = 20.0f;
  run(3.0);  // north (+Z)
  glm::vec3 offset = cameraPos() - carPos();
  EXPECT_LT(offset.z, -0.8f * rig->chaseDistance);
  EXPECT_NEAR(offset.x, 0.0f, 0.1f);
  EXPECT_GT(offset.y, 1.0f);
  EXPECT_GT(aimAt(carPos()), 0.95f);
  EXPECT_NEAR(rig->targetVelocity().z, 20.0f, 0.5f);

  car->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));  // now east (+X)
  run(0.1);
  offset = cameraPos() - carPos();
  // Eases round the car, not through it and not in one jump.
  EXPECT_GT(glm::length(glm::vec2(offset.x, offset.z)), 0.9f * rig->chaseDistance);
  EXPECT_GT(offset.x, -0.5f * rig->chaseDistance);
  run(4.0);
  offset = cameraPos() - carPos();
  EXPECT_LT(offset.x, -0.8f * rig->chaseDistance);
  EXPECT_NEAR(offset.z, 0.0f, 0.5f);
  EXPECT_GT(offset.y, 1.0f);
  EXPECT_GT(aimAt(carPos()), 0.95f);
}

TEST_F(CarCameras, ReversingCarKeepsTheCameraBehindItsTail) {
  car->speed = -8.0f;
  run(3.0);
  EXPECT_LT(cameraPos().z - carPos().z, -0.8f * rig->chaseDistance);
}

TEST_F(CarCameras, ModesCycleInIndexOrderAndBadIndicesClamp) {
  EXPECT_EQ(rig->modeIndex(), 0);
  std::vector<int> seen;
  for (int i = 0; i < carcam::kCarCameraModeCount; ++i) {
    rig->nextMode();
    seen.push_back(rig->modeIndex());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 0}));
  EXPECT_EQ(static_cast<int>(CarCamera::kCinematic), 4);

  struct Case { int asked; int got; };
  for (const Case c : {Case{9, 4}, Case{-3, 0}, Case{2, 2}}) {
    log::clearRecentLines();
    rig->setMode(c.asked);
    EXPECT_EQ(rig->modeIndex(), c.got);
    EXPECT_EQ(log::recentlyLogged("no camera mode"), c.asked != c.got) << c.asked;
  }
}

TEST_F(CarCameras, CinematicHoldsATracksideViewpointAndTracksTheCar) {
  car->speed = 10.0f;
  run(1.0);
  rig->setMode(CarCameraMode::Cinematic);
  frames(1);
  const glm::vec3 viewpoint = cameraPos();
  EXPECT_GT(viewpoint.z, carPos().z + 0.5f * rig->cinematicLead);  // ahead, beside the road
  EXPECT_GT(std::abs(viewpoint.x), 0.5f * rig->cinematicSide);
  run(2.0);
  EXPECT_EQ(cameraPos(), viewpoint);
  EXPECT_GT(aimAt(carPos() + glm::vec3(0, rig->cinematicLookHeight, 0)), 0.99f);
  // Once the car is well past, a new viewpoint ahead of it.
  for (int i = 0; i < 60 * 20 && cameraPos() == viewpoint; ++i) frames(1);
  EXPECT_NE(cameraPos(), viewpoint);
  EXPECT_GT(cameraPos().z, carPos().z);

  // Set viewpoints: the one nearest the car.
  auto& a = object("a");
  auto& b = object("b");
  a.transform().setPosition({5, 3, 0});
  b.transform().setPosition({5, 3, 200});
  rig->cinematicPoints = {Ref<Transform>(a.transform()), Ref<Transform>(b.transform())};
  car->transform().setPosition({0, 0, 150});
  frames(1);
  EXPECT_EQ(cameraPos(), glm::vec3(5, 3, 200));
  EXPECT_GT(aimAt(carPos() + glm::vec3(0, rig->cinematicLookHeight, 0)), 0.99f);
}

// The finish shot of a walled run-out: walls a little lower than the car's
// roof on both sides of the road. A viewpoint outside them sees the roof
// over the wall and not the car; the view stands where the car's body and
// its tyres show, for the whole shot, with its own viewpoints and with a
// scene's viewpoint outside the wall.
class CinematicRunOut : public CarCameras, public ::testing::WithParamInterface<bool> {};

TEST_P(CinematicRunOut, TheViewSeesTheCarPastTheWalls) {
  const bool scenePoint = GetParam();
  {
    GameObject& ground = object("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({400, 1, 2000});
    for (const float x : {-2.5f, 2.5f}) {
      GameObject& wall = object(x < 0 ? "WallLeft" : "WallRight");
      wall.transform().setPosition({x, 0.75f, 0});
      wall.addComponent<BoxCollider>().setSize({0.4f, 1.5f, 2000});
    }
    car->transform().setPosition({0, 0.5f, 0});
    GameObject& wheel = object("Wheel", &car->gameObject());
    wheel.transform().setLocalPosition({0, -0.2f, 0});
    wheel.addComponent<vehicle::Wheel>().radius = 0.3f;
    if (scenePoint) {
      GameObject& outside = object("Outside");
      outside.transform().setPosition({5, 2, 30});
      rig->cinematicPoints = {Ref<Transform>(outside.transform())};
    }
    car->speed = 15.0f;
    frames(2);  // the walls are in the physics world
    rig->setMode(CarCameraMode::Cinematic);
    const PhysicsWorld& world = PhysicsWorld::of(scene());
    for (int i = 0; i < 4 * 60; ++i) {
      frames(1);
      const glm::vec3 at = cameraPos();
      for (const glm::vec3 part : {carPos(), carPos() + glm::vec3(0, -0.3f, 0)}) {  // its middle, its tyres
        const glm::vec3 way = part - at;
        ASSERT_GT(glm::length(way), 1.0f) << "frame " << i;
        ASSERT_FALSE(world.raycast(at, glm::normalize(way), glm::length(way), nullptr).has_value())
            << "frame " << i << ": the car is hidden from (" << at.x << ", " << at.y << ", " << at.z << ")";
      }
      // In the picture, which turns after the car as it passes close by.
      ASSERT_GT(aimAt(carPos() + glm::vec3(0, rig->cinematicLookHeight, 0)), 0.8f) << "frame " << i;
    }
    EXPECT_GT(carPos().z, 50.0f) << "the car drove through the shot";
  }
}

INSTANTIATE_TEST_SUITE_P(Viewpoints, CinematicRunOut, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "SceneViewpointOutside" : "OwnViewpoints"); });

TEST_F(CarCameras, AViewpointOnTheAimPointHoldsTheLastAim) {
  auto& a = object("a");
  a.transform().setPosition({5, 3, 200});
  rig->cinematicPoints = {Ref<Transform>(a.transform())};
  rig->setMode(CarCameraMode::Cinematic);
  car->transform().setPosition({0, 0, 180});
  frames(1);
  const glm::quat aim = rig->transform().rotation();
  car->transform().setPosition({5, 3 - rig->cinematicLookHeight, 200});  // the aim point is the viewpoint
  frames(3);
  EXPECT_EQ(rig->transform().rotation(), aim);
}

TEST_F(CarCameras, NoTargetOrADestroyedOneLeavesTheCameraWhereItIs) {
  run(0.5);
  const glm::vec3 at = cameraPos();
  car->gameObject().destroy();
  car = nullptr;
  run(0.5);
  EXPECT_EQ(cameraPos(), at);
}

class FirstCarCamera : public testing_support::EngineFixture {};

TEST_F(FirstCarCamera, FirstEnabledOneOnAnActiveObjectInCreationOrder) {
  EXPECT_EQ(findFirstCarCamera(engine()), nullptr);
  auto& hidden = object("hidden");
  auto& hiddenRig = hidden.addComponent<CarCamera>();
  hidden.setActive(false);
  auto& off = object("off").addComponent<CarCamera>();
  off.setEnabled(false);
  auto& parent = object("parent");
  auto& main = object("main", &parent).addComponent<CarCamera>();  // created before the one below
  auto& air = object("air").addComponent<CarCamera>();

  EXPECT_EQ(findFirstCarCamera(engine()), &main);
  off.setEnabled(true);
  EXPECT_EQ(findFirstCarCamera(engine()), &off);
  hidden.setActive(true);
  EXPECT_EQ(findFirstCarCamera(engine()), &hiddenRig);
  parent.setActive(false);
  hidden.destroy();
  off.gameObject().destroy();
  EXPECT_EQ(findFirstCarCamera(engine()), &air);  // a queued destruction already counts
}

}  // namespace
