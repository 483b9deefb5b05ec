// The UI library stops the game on a step that is not above zero: a frame
// whose clock did not move still hands it a positive one.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "desktop/UiStep.h"

namespace {

TEST(UiStep, AStepIsAlwaysAboveZero) {
  const struct {
    float measured;
    float step;
  } cases[] = {
      {0.0f, desktop::kMinUiStep},                                    // the same clock reading twice
      {-0.0f, desktop::kMinUiStep},
      {-0.004f, desktop::kMinUiStep},                                 // a clock that went back
      {std::numeric_limits<float>::quiet_NaN(), desktop::kMinUiStep},
      {1.0f / 60, 1.0f / 60},                                         // a real step is kept as measured
      {1e-7f, 1e-7f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::positiveUiStep(c.measured), c.step) << c.measured;
    EXPECT_GT(desktop::positiveUiStep(c.measured), 0.0f);
  }
}

}  // namespace
