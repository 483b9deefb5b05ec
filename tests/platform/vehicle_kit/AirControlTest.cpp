// Air control: in the air the driver pitches the car with throttle and brake
// and rolls and spins it with the steering, within limits of the attitude it
// will land in, and the car comes down on its wheels whatever is held.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/FlipControl.h"
#include "support/EngineFixture.h"

namespace {

struct Held {
  const char* name;
  float throttle, brake, steer;
  int pitchSign;  ///< +1 nose down, -1 nose up, 0 level
  int rollSign;   ///< +1 right side down, 0 level
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.name; }

class AirControl : public testing_support::EngineFixture, public ::testing::WithParamInterface<Held> {};

TEST_P(AirControl, TurnsTheCarWithinLimitsAndLandsItOnItsWheels) {
  const Held& held = GetParam();
  testing_support::flatGround(scene());
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 40, 0}, "Car", [](engine::GameObject& root) {
    auto& flip = root.addComponent<vehicle::FlipControl>();
    flip.flipPower = {10, 10, -10};  // stunt mode with the assist
    flip.stopFlip = true;
  });
  auto& flip = *car.root->getComponent<vehicle::FlipControl>();
  frames(2);
  car.vehicle->body().setVelocity({0, 0, 20});

  float pitchMost = 0.0f, rollMost = 0.0f, pitchAt1s = 0.0f, rollAt1s = 0.0f, yawRate = 0.0f;
  bool touched = false;
  float upAtTouch = 0.0f;
  for (int i = 0; i < 60 * 6 && !touched; ++i) {
    car.vehicle->throttleInput = held.throttle;
    car.vehicle->brakeInput = held.brake;
    car.vehicle->steerInput = held.steer;
    frames(1);
    const engine::Transform& t = car.root->transform();
    // Nose below the horizon is positive pitch; the right side below the left is positive roll.
    const float pitch = glm::degrees(std::asin(std::clamp(-t.forward().y, -1.0f, 1.0f)));
    const float roll = glm::degrees(std::asin(std::clamp(-t.right().y, -1.0f, 1.0f)));
    if (flip.timeToLanding() > flip.landingLead) {
      pitchMost = std::max(pitchMost, std::abs(pitch));
      rollMost = std::max(rollMost, std::abs(roll));
    }
    if (i == 60) {
      pitchAt1s = pitch, rollAt1s = roll;
      yawRate = glm::dot(car.vehicle->body().angularVelocity(), t.up());
    }
    if (!car.vehicle->flying()) {
      touched = true;
      upAtTouch = t.up().y;
    }
  }
  ASSERT_TRUE(touched);
  const float slack = 3.0f;  // degrees past a limit while the turn settles
  EXPECT_LE(pitchMost, flip.airPitchLimit + slack);
  EXPECT_LE(rollMost, flip.airRollLimit + slack);
  if (held.pitchSign != 0) EXPECT_GT(pitchAt1s * static_cast<float>(held.pitchSign), 0.4f * flip.airPitchLimit);
  else EXPECT_NEAR(pitchAt1s, 0.0f, 2.0f);
  if (held.rollSign != 0) {
    EXPECT_GT(rollAt1s * static_cast<float>(held.rollSign), 0.4f * flip.airRollLimit);
    EXPECT_GT(yawRate, 0.5f * flip.airSpinRate) << "steering right spins the car to the right";
  } else {
    EXPECT_NEAR(rollAt1s, 0.0f, 2.0f);
  }
  EXPECT_GT(upAtTouch, 0.9f) << "it comes down level, on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Inputs, AirControl,
                         ::testing::Values(Held{"Nothing", 0, 0, 0, 0, 0}, Held{"FullThrottle", 1, 0, 0, 1, 0},
                                           Held{"FullBrake", 0, 1, 0, -1, 0}, Held{"SteerRight", 0, 0, 1, 0, 1},
                                           Held{"ThrottleAndSteer", 1, 0, 1, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
