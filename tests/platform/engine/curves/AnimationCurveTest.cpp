#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/AnimationCurve.h"

using engine::AnimationCurve;

TEST(AnimationCurve, EaseInOutHitsItsEndsAndIsFlatAtBoth) {
  const auto c = AnimationCurve::easeInOut(1.0f, 10.0f, 3.0f, 30.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 10.0f);
  EXPECT_FLOAT_EQ(c.evaluate(3.0f), 30.0f);
  EXPECT_FLOAT_EQ(c.evaluate(2.0f), 20.0f);  // symmetric about the middle
  // Flat ends: a small step in from an end moves far less than a straight line would.
  EXPECT_LT(c.evaluate(1.1f) - 10.0f, 0.1f * (20.0f / 2.0f) * 0.5f);
  EXPECT_LT(30.0f - c.evaluate(2.9f), 0.1f * (20.0f / 2.0f) * 0.5f);
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesDegenerateInput) {
  const auto c = AnimationCurve::linear(0.0f, 2.0f, 4.0f, 6.0f);
  struct Case { float t; float want; };
  for (const Case k : {Case{-5.0f, 2.0f}, Case{0.0f, 2.0f}, Case{1.0f, 3.0f}, Case{3.0f, 5.0f},
                       Case{4.0f, 6.0f}, Case{99.0f, 6.0f},
                       Case{std::numeric_limits<float>::quiet_NaN(), 2.0f},
                       Case{std::numeric_limits<float>::infinity(), 6.0f}}) {
    EXPECT_NEAR(c.evaluate(k.t), k.want, 1e-5f) << "t=" << k.t;
  }
  EXPECT_FLOAT_EQ(AnimationCurve{}.evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(AnimationCurve::constant(7.5f).evaluate(-100.0f), 7.5f);
  EXPECT_FLOAT_EQ(AnimationCurve::constant(7.5f).evaluate(100.0f), 7.5f);
}

TEST(AnimationCurve, UnsortedKeysAreSortedAndEachSegmentUsesItsOwnTangents) {
  // Three keys given out of order; middle key has a steep tangent on both sides.
  AnimationCurve c({{2.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  ASSERT_EQ(c.keys().size(), 3u);
  EXPECT_FLOAT_EQ(c.keys()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(c.evaluate(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f);
  EXPECT_FLOAT_EQ(c.evaluate(1.5f), 0.5f);

  // addKey keeps the order and the tangent shapes the segment.
  const std::size_t at = c.addKey({0.5f, 2.0f, 4.0f, -4.0f});
  EXPECT_EQ(at, 1u);
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 2.0f);
  // Leaving 0.5 with slope -4 towards 1.0 at value 1: just after the key the value drops.
  EXPECT_LT(c.evaluate(0.51f), 2.0f);
}
