// Rich-text tags in UI labels: styles that nest, and text that is not a tag
// shown as written.

#include <gtest/gtest.h>

#include "desktop/RichText.h"

namespace {

using desktop::RichText;

TEST(RichText, TagsSplitTheTextIntoStyledRuns) {
  const glm::vec4 black(0, 0, 0, 1);
  // The colour tag closes inside the bold one, so "stars" is red and also bold, inherited from the
  // outer tag. The space after </b> forms a run of its own because it has neither style.
  const auto runs = RichText::parse("Get <b>3 <color=#ff0000>stars</color></b> <size=30>now</size>", black, false, 14);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0], (RichText::Run{"Get ", black, false, 14}));
  EXPECT_EQ(runs[1], (RichText::Run{"3 ", black, true, 14}));
  EXPECT_EQ(runs[2], (RichText::Run{"stars", {1, 0, 0, 1}, true, 14}));
  EXPECT_EQ(runs[3], (RichText::Run{" ", black, false, 14}));
  EXPECT_EQ(runs[4], (RichText::Run{"now", black, false, 30}));
}

TEST(RichText, WhatIsNotATagIsShownAsWritten) {
  const glm::vec4 white(1);
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"2 < 3 > 1", "2 < 3 > 1"},
      {"<u>under</u>", "<u>under</u>"},
      {"<color=#12>x</color>", "<color=#12>x</color>"},
      {"<b>open", "open"},
      {"close</b>", "close</b>"},
      {"<size=-4>x</size>", "<size=-4>x</size>"},
      {"a <", "a <"},
  };
  // Only the visible text matters here, so the runs are joined however the parser splits them. An
  // opening <b> that is never closed still counts as a tag and vanishes, while a closing tag with
  // nothing to close stays visible.
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& r : RichText::parse(c.text, white, false, 14)) joined += r.text;
    EXPECT_EQ(joined, c.shown) << c.text;
  }
}

TEST(RichText, ColoursByCodeAndName) {
  glm::vec4 c;
  // Eight digits carry alpha last: a5 is 165 for green and 80 is 128 for alpha.
  ASSERT_TRUE(RichText::parseColor("#ffa50080", c));
  EXPECT_NEAR(c.g, 165.0f / 255.0f, 1e-6f);
  EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
  // Names match whatever their case.
  ASSERT_TRUE(RichText::parseColor("Orange", c));
  EXPECT_EQ(c, glm::vec4(1, 0.65f, 0, 1));
  EXPECT_FALSE(RichText::parseColor("#ggg", c));
  EXPECT_FALSE(RichText::parseColor("sunset", c));
}

}  // namespace
