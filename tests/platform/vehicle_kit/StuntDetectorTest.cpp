// The stunt detector names a flip while the car is in the air and scores it
// when the car lands on its wheels.

#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/StuntDetector.h"
#include "support/EngineFixture.h"

namespace {

class Stunts : public testing_support::EngineFixture {};

TEST_F(Stunts, FlipInTheAirIsNamedThenScoredOnLanding) {
  testing_support::flatGround(scene());
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 40, 0});
  auto& stunts = car.root->addComponent<vehicle::StuntDetector>();
  auto& body = car.vehicle->body();
  frames(2);
  body.setAngularVelocity({7.0f, 0, 0});  // about its side axis, nose going down
  run(0.2);
  EXPECT_TRUE(stunts.stuntText().empty());  // a hop is no stunt yet
  run(0.3);
  EXPECT_EQ(stunts.flips(), 0);
  EXPECT_EQ(stunts.stuntText().rfind("Air", 0), 0u) << stunts.stuntText();
  run(0.7);
  EXPECT_EQ(stunts.flips(), 1);
  EXPECT_NE(stunts.stuntText().find("Front Flip"), std::string::npos) << stunts.stuntText();
  EXPECT_EQ(stunts.score(), 0.0f);

  // Put it down on its wheels: the stunt ends and counts.
  car.root->transform().setPositionAndRotation({0, 0.4f, 0}, glm::quat(1, 0, 0, 0));
  body.setVelocity({0, 0, 0});
  body.setAngularVelocity({0, 0, 0});
  run(0.3);
  EXPECT_TRUE(stunts.stuntText().empty());
  EXPECT_GE(stunts.score(), stunts.flipScore + 1.2f * stunts.airScore - 1.0f);
  EXPECT_EQ(stunts.flips(), 0);
}

}  // namespace
