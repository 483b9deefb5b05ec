// The stunt detector names a flip while the car is in the air and scores it
// when the car lands on its wheels; a car whose body touches anything (on its
// roof, on its side) is not in the air, whatever its wheels feel.

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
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

struct Overturned {
  const char* name;
  float rollDegrees;  ///< about the car's length: 180 on its roof
  float dropHeight;   ///< metres above resting on the ground
};

void PrintTo(const Overturned& c, std::ostream* os) { *os << c.name; }

class OverturnedCar : public testing_support::EngineFixture, public ::testing::WithParamInterface<Overturned> {};

TEST_P(OverturnedCar, CountsNoAirTimeOnceItsBodyTouches) {
  testing_support::flatGround(scene());
  // Upside down, the body box (1.8 x 0.5 x 4, 0.35 above the root) rests on
  // the ground with the root this high; the wheels point at the sky.
  const float rest = 0.6f;
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, rest - 0.35f + GetParam().dropHeight, 0});
  car.root->transform().setRotation(glm::angleAxis(glm::radians(GetParam().rollDegrees), glm::vec3(0, 0, 1)));
  auto& stunts = car.root->addComponent<vehicle::StuntDetector>();
  run(1.5);  // down and settled
  ASSERT_TRUE(car.vehicle->airborne()) << "no wheel touches";
  ASSERT_TRUE(car.vehicle->bodyTouching());
  float most = 0.0f;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    most = std::max(most, stunts.airTime());
    EXPECT_TRUE(stunts.stuntText().empty()) << stunts.stuntText();
  }
  EXPECT_EQ(most, 0.0f);
  EXPECT_EQ(stunts.score(), 0.0f) << "coming down on the body scores nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, OverturnedCar,
                         ::testing::Values(Overturned{"RestingOnItsRoof", 180.0f, 0.0f},
                                           Overturned{"DroppedOntoItsRoof", 180.0f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
