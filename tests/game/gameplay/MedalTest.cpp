// The medal a run's time earns against the level's three times.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/gameplay/Medal.h"

namespace {

TEST(Medal, FromTheRunsTime) {
  const MedalTimes level{30.0f, 40.0f, 55.0f};
  struct Case {
    float seconds;
    Medal medal;
  };
  const Case cases[] = {
      {12.0f, Medal::Gold},   {30.0f, Medal::Gold},  // a time equal to the medal's earns it
      {30.01f, Medal::Silver}, {40.0f, Medal::Silver}, {40.5f, Medal::Bronze}, {55.0f, Medal::Bronze},
      {55.01f, Medal::None},  {600.0f, Medal::None},
      // No time: the clock never ran, or what came is not a number.
      {0.0f, Medal::None},    {-3.0f, Medal::None},  {std::nanf(""), Medal::None},
      {std::numeric_limits<float>::infinity(), Medal::None},
  };
  for (const Case& c : cases) EXPECT_EQ(medalFor(c.seconds, level), c.medal) << c.seconds << " s";
  // A level without medal times gives none, however fast.
  EXPECT_EQ(medalFor(1.0f, MedalTimes{}), Medal::None);
}

TEST(Medal, RunTimeReadsAsMinutesSecondsAndHundredths) {
  EXPECT_EQ(formatRunTime(9.214f), "0:09.21");
  EXPECT_EQ(formatRunTime(65.375f), "1:05.38");
  EXPECT_EQ(formatRunTime(59.999f), "1:00.00");  // rounds into the next minute, not to "0:60.00"
  EXPECT_EQ(formatRunTime(-1.0f), "0:00.00");
  EXPECT_EQ(formatRunTime(std::nanf("")), "0:00.00");
}

}  // namespace
