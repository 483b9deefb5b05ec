// The stunt detector names a flip while the car is in the air and scores it
// when the car lands on its wheels; a car whose body touches anything (on its
// roof, on its side) is not in the air, whatever its wheels feel. On the
// ground it scores a perfect landing, a drift and a near miss, each only
// when it is one.

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/physics/Collider.h"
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

namespace {

struct Drop {
  const char* name;
  float rollDegrees;  ///< the bank it is dropped at
  bool perfect;
};

void PrintTo(const Drop& c, std::ostream* os) { *os << c.name; }

class Landing : public testing_support::EngineFixture, public ::testing::WithParamInterface<Drop> {};

TEST_P(Landing, IsPerfectOnlyWhenEveryWheelComesDownTogether) {
  testing_support::flatGround(scene());
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 3, 0});
  car.root->transform().setRotation(glm::angleAxis(glm::radians(GetParam().rollDegrees), glm::vec3(0, 0, 1)));
  auto& stunts = car.root->addComponent<vehicle::StuntDetector>();
  run(0.6);
  ASSERT_GE(stunts.airTime(), stunts.minAirTime) << "in the air long enough to be a jump";
  run(2.0);
  ASSERT_GT(car.vehicle->groundedWheelCount(), 0) << "down on its wheels";
  EXPECT_GT(stunts.score(), 0.0f) << "the jump itself scores";
  EXPECT_EQ(stunts.bestStunt() == "Perfect Landing", GetParam().perfect) << stunts.bestStunt();
}

INSTANTIATE_TEST_SUITE_P(Cases, Landing,
                         ::testing::Values(Drop{"Square", 0.0f, true}, Drop{"OnOneSideFirst", 35.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class GroundStunts : public testing_support::EngineFixture {
protected:
  /// Drives the car at `velocity` (held each frame) for `seconds`, then lets it run out.
  void slide(testing_support::TestCar& car, glm::vec3 velocity, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      car.vehicle->body().setVelocity(velocity);
      car.vehicle->body().setAngularVelocity({0, 0, 0});
      frames(1);
    }
    car.vehicle->body().setVelocity({0, 0, 0});
    run(0.5);
  }
};

TEST_F(GroundStunts, ASustainedSlideAtSpeedIsADrift) {
  testing_support::flatGround(scene());
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 0, 0});
  auto& stunts = car.root->addComponent<vehicle::StuntDetector>();
  run(0.5);
  ASSERT_EQ(car.vehicle->groundedWheelCount(), 4) << "standing on the ground";
  slide(car, {4, 0, 4}, 0.5);  // 45 degrees off, but too short
  slide(car, {2, 0, 2}, 1.5);  // long enough, too slow
  slide(car, {1, 0, 12}, 1.5);  // fast and long, but nearly straight on
  slide(car, {12, 0, 1}, 1.5);  // fast and long, but crosswise: a spin-out
  EXPECT_EQ(stunts.score(), 0.0f) << stunts.bestStunt();
  slide(car, {6, 0, 8}, 1.5);
  EXPECT_EQ(stunts.bestStunt().rfind("Drift", 0), 0u) << stunts.bestStunt();
  EXPECT_NEAR(stunts.score(), 1.5f * stunts.driftScore, 0.1f * stunts.driftScore);
  stunts.resetScore();  // as at the start of a run's clock
  EXPECT_EQ(stunts.score(), 0.0f);
  EXPECT_TRUE(stunts.bestStunt().empty()) << stunts.bestStunt();
}

TEST_F(GroundStunts, PassingCloseAtSpeedIsANearMissRunningAlongAWallIsNot) {
  testing_support::flatGround(scene());
  auto solid = [&](const char* name, glm::vec3 at, glm::vec3 size) {
    engine::GameObject& g = scene().createObject(name);
    g.transform().setPosition(at);
    g.addComponent<engine::BoxCollider>().setSize(size);
  };
  // A post 1.6 m to the right of the car's line, and further on a long wall as close.
  solid("Post", {1.6f, 0.5f, 30}, {0.4f, 1, 0.4f});
  solid("Wall", {1.6f, 0.5f, 200}, {0.4f, 1, 100});
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 0, 0});
  auto& stunts = car.root->addComponent<vehicle::StuntDetector>();
  run(0.5);
  ASSERT_EQ(car.vehicle->groundedWheelCount(), 4) << "standing on the ground";
  slide(car, {0, 0, 20}, 2.5);  // past the post
  ASSERT_GT(car.root->transform().position().z, 40.0f) << "drove past the post";
  EXPECT_EQ(stunts.bestStunt(), "Near Miss");
  EXPECT_FLOAT_EQ(stunts.score(), stunts.nearMissScore);
  car.root->transform().setPosition({0, 0.4f, 140});
  slide(car, {0, 0, 20}, 5.0);  // along the wall, end to end
  ASSERT_GT(car.root->transform().position().z, 240.0f) << "drove along the wall";
  EXPECT_FLOAT_EQ(stunts.score(), stunts.nearMissScore) << "a wall all the way along is not passed";
}

}  // namespace
