// The 3D resolution governor: down while frames are slow, back up to the
// quality's base when they are fast again, and still for screenshots.

#include <gtest/gtest.h>

#include "desktop/RenderScale.h"

namespace {

using desktop::RenderScale;

void run(RenderScale& s, double seconds, std::size_t windows) {
  for (std::size_t i = 0; i < windows * RenderScale::kWindow; ++i) s.frame(seconds);
}

TEST(RenderScale, StepsDownWhileSlowAndBackToTheBaseWhenFast) {
  RenderScale s(3);
  ASSERT_FLOAT_EQ(s.scale(), 1.0f);
  run(s, 0.040, 1);
  EXPECT_FLOAT_EQ(s.scale(), 0.9f);
  run(s, 0.040, 20);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMin) << "never below the minimum";

  run(s, 0.025, 10);  // neither slow nor fast: stays
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMin);
  run(s, 0.010, 2);
  EXPECT_FLOAT_EQ(s.scale(), RenderScale::kMin) << "climbs only after three fast windows";
  run(s, 0.010, 1);
  EXPECT_NEAR(s.scale(), 0.6f, 1e-5f);
  run(s, 0.010, 30);
  EXPECT_FLOAT_EQ(s.scale(), 1.0f) << "never above the quality's base";
}

TEST(RenderScale, TheLowestQualityStartsSmallerAndScreenshotsStayPut) {
  RenderScale low(0);
  EXPECT_LT(low.scale(), 1.0f);
  low.setQuality(4);
  EXPECT_FLOAT_EQ(low.scale(), 1.0f);

  RenderScale fixed(3, false);
  run(fixed, 0.2, 10);
  EXPECT_FLOAT_EQ(fixed.scale(), 1.0f);
}

}  // namespace
