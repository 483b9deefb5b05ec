// The 3D resolution governor: down while frames miss the 30 fps budget,
// back up to the quality's ceiling only after frames have been well inside
// it for a while, never out of the quality's bounds, and still for screenshots.

#include <vector>

#include <gtest/gtest.h>

#include "desktop/RenderScale.h"

namespace {

using desktop::RenderScale;

void run(RenderScale& s, double seconds, std::size_t windows) {
  for (std::size_t i = 0; i < windows * RenderScale::kWindow; ++i) s.frame(seconds);
}

TEST(RenderScale, StepsDownByHowFarOverAndNeverBelowTheFloor) {
  struct Case {
    double frameSeconds;
    float atMost, atLeast;
  };
  // From full size, one window of frames at each length.
  const std::vector<Case> cases = {
      {0.020, 1.0f, 1.0f},    // inside the budget: stays
      {0.027, 0.9f, 0.9f},    // just over the slow share: one step
      {0.060, 0.65f, 0.55f},  // far over: straight to about the size that fits
      {0.500, 0.5f, 0.5f},    // hopeless: the floor, no lower
  };
  for (const Case& c : cases) {
    RenderScale s(3);
    ASSERT_FLOAT_EQ(s.scale(), 1.0f);
    run(s, c.frameSeconds, 1);
    EXPECT_LE(s.scale(), c.atMost + 1e-5f) << c.frameSeconds;
    EXPECT_GE(s.scale(), c.atLeast - 1e-5f) << c.frameSeconds;
  }
}

TEST(RenderScale, AFewLateFramesInAWindowStepDownThoughTheMeanIsFine) {
  RenderScale s(3);
  for (std::size_t i = 0; i < RenderScale::kWindow; ++i) s.frame(i < RenderScale::kLateFrames ? 0.045 : 0.015);
  EXPECT_NEAR(s.scale(), 0.9f, 1e-5f);
  // One late frame a window is a hitch, not a slow machine.
  for (std::size_t i = 0; i < RenderScale::kWindow; ++i) s.frame(i == 0 ? 0.045 : 0.015);
  EXPECT_NEAR(s.scale(), 0.9f, 1e-5f);
}

TEST(RenderScale, FramesThatDrewNoSceneDoNotCount) {
  RenderScale s(3);
  for (int i = 0; i < 400; ++i) s.frame(0.2, false);  // a slow loading screen
  EXPECT_FLOAT_EQ(s.scale(), 1.0f);
  run(s, 0.5, 1);
  ASSERT_FLOAT_EQ(s.scale(), 0.5f);
  for (int i = 0; i < 2000; ++i) s.frame(0.005, false);  // a quick menu of UI alone
  EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "the drive after it starts where the last one ended";
}

TEST(RenderScale, ClimbsBackSlowlyAndOnlyWhenWellInsideTheBudget) {
  RenderScale s(3);
  run(s, 0.5, 1);
  ASSERT_FLOAT_EQ(s.scale(), 0.5f);
  run(s, 0.020, 20);  // between the thresholds: no swinging either way
  EXPECT_FLOAT_EQ(s.scale(), 0.5f);
  run(s, 0.010, RenderScale::kFastWindows - 1);
  EXPECT_FLOAT_EQ(s.scale(), 0.5f) << "climbs only after several fast windows in a row";
  run(s, 0.010, 1);
  EXPECT_NEAR(s.scale(), 0.55f, 1e-5f);
  run(s, 0.010, 2);
  run(s, 0.020, 1);  // a window that is not fast starts the count again
  run(s, 0.010, 2);
  EXPECT_NEAR(s.scale(), 0.55f, 1e-5f);
  run(s, 0.010, 100);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f) << "never above the quality's ceiling";
}

TEST(RenderScale, TheQualitySetsTheBoundsAndScreenshotsStayPut) {
  RenderScale low(0);
  EXPECT_FLOAT_EQ(low.scale(), RenderScale::boundsFor(0).ceiling);
  EXPECT_LT(low.scale(), 1.0f);
  run(low, 0.010, 100);
  EXPECT_FLOAT_EQ(low.scale(), RenderScale::boundsFor(0).ceiling);
  run(low, 0.5, 10);
  EXPECT_FLOAT_EQ(low.scale(), RenderScale::boundsFor(0).floor);
  low.setQuality(4);
  EXPECT_FLOAT_EQ(low.scale(), 1.0f);

  RenderScale fixed(3, false);
  run(fixed, 0.2, 10);
  EXPECT_FLOAT_EQ(fixed.scale(), 1.0f);
}

}  // namespace
