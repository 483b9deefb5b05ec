// Input scripts: parse errors name the line and the problem; actions land at
// their real time.

#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/ui/Button.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// One bad line discards the actions of the good lines before it as well, so a script never runs
// halfway.
TEST(InputScriptParse, BadLinesRejectTheWholeScriptNamingLineAndProblem) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"click Play", "demo.txt:1: expected 'at <seconds> <action> ...'"},
      {"at soon click Play", "demo.txt:1: 'soon' is not a time in seconds"},
      {"at -1 back", "demo.txt:1: time -1 is before the start"},
      {"at 1 jump", "demo.txt:1: unknown action 'jump'"},
      {"at 1 click", "demo.txt:1: expected 'at <seconds> click <ObjectName>'"},
      {"at 1 click Play Now", "demo.txt:1: expected 'at <seconds> click <ObjectName>'"},
      {"at 1 hold Banana", "demo.txt:1: unknown key 'Banana'"},
      {"at 1 touch 0 5", "demo.txt:1: expected 'at <seconds> touch <finger> <x> <y>'"},
      {"at 1 touch -1 5 5", "demo.txt:1: '-1' is not a finger id (a whole number, 0 or more)"},
      {"at 1 tilt 0 x 0", "demo.txt:1: 'x' is not a tilt number"},
      {"at 1 button-down \"Reset Rotation", "demo.txt:1: a quote is not closed"},
      {"# warm up\n\nat 2 back\nat 1 back", "demo.txt:4: time 1 comes before the previous action's 2"},
      {"at 1 back\nat 2 back extra", "demo.txt:2: expected 'at <seconds> back'"},
      // Control bytes of the line are shown escaped, never echoed raw.
      {std::string("at 1 ju\0mp", 10), "demo.txt:1: unknown action 'ju\\x00mp'"},
      {"at 1 hold \x1b[2J\x07", "demo.txt:1: unknown key '\\x1b[2J\\x07'"},
  };
  for (const Case& c : cases) {
    // The second argument is just the name that error messages put before the line number; no file
    // is read.
    const InputScript::Parsed p = InputScript::parse(c.text, "demo.txt");
    EXPECT_FALSE(p.ok()) << c.text;
    EXPECT_EQ(p.error, c.error) << c.text;
    EXPECT_TRUE(p.actions.empty()) << c.text;
  }
}

TEST(InputScriptParse, ReadsEveryKindOfAction) {
  // A # starts a comment after an action too, and quotes keep a name with a space in one piece.
  // Two actions may share a time, as both at 2 do; only going backwards is an error.
  const InputScript::Parsed p = InputScript::parse(
      "# a lap\n"
      "at 0 hold up   # throttle\n"
      "at 1.5 button-down \"Reset Rotation\"\n"
      "\n"
      "at 2 touch 3 640 360.5\n"
      "at 2 tilt 0.25 0 -1\n"
      "at 10 quit\n",
      "lap.txt");
  ASSERT_TRUE(p.ok()) << p.error;
  ASSERT_EQ(p.actions.size(), 5u);
  EXPECT_EQ(p.actions[0].key, Key::Up);
  EXPECT_EQ(p.actions[1].name, "Reset Rotation");
  EXPECT_EQ(p.actions[1].line, 3);
  EXPECT_EQ(p.actions[2].fingerId, 3);
  EXPECT_EQ(p.actions[2].position, glm::vec2(640, 360.5f));
  EXPECT_EQ(p.actions[3].tilt, glm::vec3(0.25f, 0, -1));
  EXPECT_EQ(p.actions[4].kind, InputAction::Kind::Quit);
  EXPECT_DOUBLE_EQ(p.actions[4].time, 10.0);
}

TEST(InputScriptParse, MissingFileIsAnError) {
  const InputScript::Parsed p = InputScript::parseFile("/nonexistent/script.txt");
  EXPECT_FALSE(p.ok());
  // The message must name the path that could not be read.
  EXPECT_NE(p.error.find("/nonexistent/script.txt"), std::string::npos);
}

class InputScriptPlay : public testing_support::EngineFixture {};

TEST_F(InputScriptPlay, ClicksAButtonAtItsRealTimeEvenWhileFrozen) {
  Button& play = object("Play").addComponent<Button>();
  // Negative means not clicked yet, since real time starts at 0 or later.
  double clickedAt = -1;
  play.onClick.push_back([&] { clickedAt = time().unscaledTime(); });
  time().setTimeScale(0);  // a frozen dialog

  auto script = InputScript::parse("at 0.5 click Play\nat 0.5 click Missing\nat 0.6 quit", "menu.txt");
  ASSERT_TRUE(script.ok()) << script.error;
  // The service takes the script over and keeps its name, which the warning below quotes along
  // with the line.
  engine().service<InputScript>().play(std::move(script));
  // The three runs end at about 0.45, 0.55 and 0.65 s, on either side of the clicks at 0.5 and the
  // quit at 0.6.
  run(0.45);
  EXPECT_LT(clickedAt, 0);
  run(0.1);
  // The handler noted the time itself, so this checks the frame of the click and not merely that
  // it came before 0.55.
  EXPECT_NEAR(clickedAt, 0.5, 1e-6);
  EXPECT_TRUE(log::recentlyLogged("input script menu.txt:2: click Missing: no active object with that name"));
  EXPECT_FALSE(engine().quitRequested());
  run(0.1);
  EXPECT_TRUE(engine().quitRequested());
}

TEST_F(InputScriptPlay, ClickOnAButtonThatIsNotInteractableIsWarnedAbout) {
  Button& b = object("Buy").addComponent<Button>();
  b.interactable = false;
  int clicks = 0;
  b.onClick.push_back([&] { ++clicks; });
  // Time 0 is due in the very first frame, so one frame is enough to see the refusal.
  engine().service<InputScript>().play(InputScript::parse("at 0 click Buy", "shop.txt"));
  frames(1);
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(log::recentlyLogged("input script shop.txt:1: click Buy: the button is not interactable"));
}

}  // namespace
