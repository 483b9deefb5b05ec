// The driving assist's heading hold: a car held straight that is knocked a
// few degrees round (a hard landing, a ramp's crease) turns back to the
// heading it had; with the assist off nothing holds the heading.

#include <cmath>
#include <string>

#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/DrivingAssist.h"
#include "support/EngineFixture.h"

namespace {

struct Knock {
  const char* name;
  bool assist;
  bool headingKept;     ///< back within a degree of the first heading
};

void PrintTo(const Knock& k, std::ostream* os) { *os << k.name; }

class HeadingHold : public testing_support::EngineFixture, public ::testing::WithParamInterface<Knock> {};

TEST_P(HeadingHold, AKnockedCarHeldStraightTurnsBack) {
  const Knock& k = GetParam();
  testing_support::flatGround(scene());
  testing_support::TestCar car = testing_support::makeCar(scene(), {0, 0, 0}, "Car", [&k](engine::GameObject& root) {
    root.addComponent<vehicle::DrivingAssist>().setEnabled(k.assist);
  });
  auto heading = [&] {
    const glm::vec3 f = car.root->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  };
  car.vehicle->throttleInput = 1.0f;
  run(2.0);  // up to speed
  const float before = heading();
  car.vehicle->body().setAngularVelocity({0, 1.2f, 0});  // the knock: about 10 degrees of yaw to come
  car.vehicle->throttleInput = 0.4f;
  run(2.5);
  const float off = std::abs(std::remainder(heading() - before, 360.0f));
  if (k.headingKept) {
    EXPECT_LT(off, 1.0f) << "heading " << heading() << " against " << before;
  } else {
    EXPECT_GT(off, 3.0f) << "heading " << heading() << " against " << before;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingHold,
                         ::testing::Values(Knock{"HeldStraight", true, true}, Knock{"AssistOff", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
