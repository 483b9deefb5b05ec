// The passenger's ending scene of a mode 1 level comes to where the run
// ended: the taxi and the passenger on the road, in the camera's picture,
// wherever the player's car was left (caught in the air off the road, or
// against the wall at the road's end).

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "game/cutscene/EndingCutscene.h"
#include "game/track/TrackFlow.h"
#include "platform/engine/render/Camera.h"
#include "platform/physics/PhysicsWorld.h"

namespace track_tests {
namespace {

struct EndingCase {
  const char* name;
  glm::vec3 car;  ///< where the car is when the level ends (Mega Ramp 1)
};

class EndingStage : public TrackFlow, public ::testing::WithParamInterface<EndingCase> {
protected:
  bool onGround(glm::vec3 feet) {
    return engine::PhysicsWorld::of(scene()).raycast(feet + glm::vec3(0, 0.5f, 0), {0, -1, 0}, 1.5f).has_value();
  }
  /// Inside the picture and not behind anything solid.
  void expectSeen(const engine::Camera& camera, glm::vec3 point, const std::string& what) {
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 to = point - eye;
    const float degrees = glm::degrees(std::acos(glm::dot(glm::normalize(to), camera.transform().forward())));
    EXPECT_LT(degrees, camera.fieldOfView * 0.5f) << what << " is out of the picture";
    EXPECT_FALSE(engine::PhysicsWorld::of(scene()).raycast(eye, glm::normalize(to), glm::length(to) - 0.3f))
        << what << " is hidden";
  }
};

TEST_P(EndingStage, TheTaxiAndThePassengerStandOnTheRoadInThePicture) {
  drive(1, 1);
  carBody().setKinematic(true);  // held where it is, as a fall volume holds a car
  car()->transform().setPosition(GetParam().car);
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  run(4.2);
  ASSERT_TRUE(controller().Endscene && controller().Endscene->activeSelf()) << "the ending scene is up";

  engine::GameObject& ending = *controller().Endscene;
  const engine::Transform& taxi = *ending.transform().find("EndingTaxi");
  const engine::GameObject& passenger = *ending.getComponent<EndingCutscene>()->Female;
  ASSERT_TRUE(passenger.activeInHierarchy()) << "level 1 shows the woman";
  EXPECT_TRUE(onGround(taxi.position())) << "taxi at " << taxi.position().x << ", " << taxi.position().z;
  EXPECT_TRUE(onGround(passenger.transform().position()));
  for (int look = 0; look < 3; ++look) {  // the camera circles the pair all through the scene
    if (look > 0) run(2.5);
    const engine::Camera* camera = engine::Camera::active(engine());
    ASSERT_NE(camera, nullptr);
    expectSeen(*camera, taxi.position() + glm::vec3(0, 0.8f, 0), "the taxi");
    expectSeen(*camera, passenger.transform().position() + glm::vec3(0, 1.6f, 0), "the passenger's head");
  }
}

INSTANTIATE_TEST_SUITE_P(Table, EndingStage,
                         ::testing::Values(EndingCase{"InTheAirBesideTheRoad", {60, -15, 250}},
                                           EndingCase{"AtTheWallAtTheRoadsEnd", {0, 0.6f, 578}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace track_tests
