// The time keeper scales the physics step with the time scale and keeps the
// factor that per-step rates are multiplied by.

#include <gtest/gtest.h>

#include "platform/vehicle_kit/TimeKeeper.h"
#include "support/EngineFixture.h"

namespace {

struct Case {
  float timeScale;
  float step;    ///< expected physics step, game seconds
  float factor;  ///< expected inverse fixed-time factor
};

class TimeKeeping : public testing_support::EngineFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(TimeKeeping, StepIsTheUnscaledStepTimesTheScaleAndTheFactorTheUnscaledStepOverTenMilliseconds) {
  EXPECT_EQ(vehicle::TimeKeeper::inverseFixedTimeFactor(engine()), 0.0f);  // none yet
  auto& keeper = object("Keeper").addComponent<vehicle::TimeKeeper>();
  EXPECT_EQ(vehicle::TimeKeeper::inverseFixedTimeFactor(engine()), 0.0f);  // not run yet
  time().setTimeScale(GetParam().timeScale);
  run(0.5);
  EXPECT_FLOAT_EQ(time().fixedDeltaTime(), GetParam().step);
  EXPECT_FLOAT_EQ(keeper.invFixedTimeFactor(), GetParam().factor);
  EXPECT_FLOAT_EQ(vehicle::TimeKeeper::inverseFixedTimeFactor(engine()), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Vehicle, TimeKeeping,
                         ::testing::Values(Case{1.0f, 0.02f, 2.0f}, Case{0.6f, 0.012f, 2.0f}));

}  // namespace
