// The race clock through the real gameplay scene: it starts when the
// countdown hands over the controls, counts the level's own time down, turns
// red and ticks below ten seconds, offers extra time at zero, and the end
// requests run from its frame step, completion before failure.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/audio/AudioSource.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"

namespace {

class RaceClock : public testing_support::EngineFixture {
protected:
  RaceClock() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }

  /// A level with the car on the road and the clock running, as after the countdown.
  void drive(int mode, int level) {
    scenes::startInLevel(engine(), mode, level, 0);
    if (controller().currentArchitecture->containsCutScene) {
      frames(1);
      controller().SkipButtonClicked();
    } else {
      run(1.1);
    }
    controller().SkipButton_NosDuialgue();
    run(4.9);
    ASSERT_TRUE(controller().IsGameStarted) << "the countdown's end starts the clock";
  }
  /// One frame of `seconds` of real time (the clock's frame delta at time scale 1).
  void frameOf(double seconds) {
    auto& clock = static_cast<engine::SimulatedClock&>(engine().clock());
    clock.setStep(seconds);
    frames(1);
    clock.setStep(1.0 / 60.0);
  }
  bool red() { return controller().TimeText->color == engine::Color::red(); }
  bool ticking() {
    auto* tick = controller().timeTicker->getComponent<engine::AudioSource>();
    return controller().timeTicker->activeSelf() && tick && tick->isPlaying();
  }
  bool timeOfferShown() { return controller().WatchVideoDialogue_Time->activeSelf(); }
};

TEST_F(RaceClock, StoppedThroughTheOfferAndCountdownThenCountsTheLevelsTime) {
  scenes::startInLevel(engine(), 1, 2, 0);  // no opening; its file gives 85 s
  EXPECT_FALSE(controller().IsGameStarted);
  EXPECT_FLOAT_EQ(controller().totalTime, 85.0f);
  EXPECT_EQ(controller().TimeText->text, "1 : 25");
  run(8);  // the nitrous offer waits for the player
  EXPECT_FLOAT_EQ(controller().totalTime, 85.0f);
  controller().SkipButton_NosDuialgue();
  run(4.75);
  EXPECT_FALSE(controller().IsGameStarted) << "not during the countdown";
  EXPECT_FLOAT_EQ(controller().totalTime, 85.0f);
  run(0.1);
  ASSERT_TRUE(controller().IsGameStarted);
  run(2.5);
  EXPECT_NEAR(controller().totalTime, 82.5f, 0.06f);
  EXPECT_EQ(controller().TimeText->text, "1 : 22");
  EXPECT_FALSE(red());
  EXPECT_FALSE(controller().timeTicker->activeSelf());
}

TEST_F(RaceClock, LowTimeTurnsRedAndTicksUntilATimePickup) {
  drive(1, 2);
  controller().totalTime = 10.2f;
  frameOf(0.3);
  EXPECT_EQ(controller().TimeText->text, "0 : 09");
  EXPECT_TRUE(red());
  EXPECT_TRUE(ticking());

  // A pickup that lifts the clock above ten seconds clears the warning for good ...
  controller().AddTime(10);
  EXPECT_FALSE(red());
  EXPECT_FALSE(controller().timeTicker->activeSelf());
  frames(1);
  EXPECT_FALSE(red());
  EXPECT_FALSE(ticking());
  EXPECT_EQ(controller().TimeText->text, "0 : 19");
  EXPECT_TRUE(controller().IsGameStarted) << "a pickup does not stop the clock";

  // ... one that leaves it below ten is white only until the next frame.
  controller().totalTime = 2;
  frames(1);
  controller().AddTime(5);
  EXPECT_FALSE(red());
  frames(1);
  EXPECT_TRUE(red());
  EXPECT_TRUE(ticking());
}

TEST_F(RaceClock, StoppedClockNeverCountsOrTimesOut) {
  drive(0, 2);
  controller().IsGameStarted = false;
  for (float left : {5.0f, 0.0f, -3.0f}) {
    controller().totalTime = left;
    run(2);
    EXPECT_FLOAT_EQ(controller().totalTime, left);
    EXPECT_FALSE(timeOfferShown()) << left;
  }
}

TEST_F(RaceClock, TimeOutOffersExtraTimeOnTheFrameAfterZero) {
  drive(0, 2);
  controller().totalTime = 0.01f;
  frames(1);
  EXPECT_LT(controller().totalTime, 0.0f);
  EXPECT_EQ(controller().TimeText->text, "0 : 00");
  EXPECT_TRUE(ticking());
  EXPECT_FALSE(timeOfferShown());
  frames(1);
  EXPECT_TRUE(timeOfferShown());
  EXPECT_FALSE(controller().timeTicker->activeSelf());
  EXPECT_FALSE(controller().IsGameStarted);
  const float left = controller().totalTime;
  run(1);
  EXPECT_FLOAT_EQ(controller().totalTime, left) << "the clock stays stopped behind the offer";
  EXPECT_EQ(controller().TimeText->text, "0 : 00");
}

// Every level of both modes: the clock starts from the level file's value,
// runs out into the extra-time offer, and the end requests are carried out
// with completion before failure.
TEST_F(RaceClock, EveryLevelTimesOutAndEndsFromItsRequests) {
  const scenes::LevelSet set = scenes::LevelLoader::loadFolder(scenes::LevelLoader::defaultFolder());
  ASSERT_TRUE(set.errors.empty()) << set.errors.front();
  ASSERT_FALSE(set.levels.empty());
  struct Requests {
    bool complete, fail;
    const char* logged;
    const char* notLogged;
  };
  const Requests requests[] = {{true, false, "User_Completed_", "User_Failed_"},
                               {false, true, "User_Failed_", "User_Completed_"},
                               {true, true, "User_Completed_", "User_Failed_"}};
  for (const scenes::LevelData& level : set.levels) {
    SCOPED_TRACE(level.path);
    drive(level.mode, level.number);
    EXPECT_LT(controller().totalTime, level.totalTime);
    EXPECT_GT(controller().totalTime, level.totalTime - 0.5f);
    controller().totalTime = 0.01f;
    frames(2);
    EXPECT_TRUE(timeOfferShown());

    for (const Requests& r : requests) {
      drive(level.mode, level.number);
      engine::log::initConsoleOnly("info");
      engine::log::clearRecentLines();
      controller().level_complete_test = r.complete;
      controller().level_fail_test = r.fail;
      frames(1);
      engine::log::initConsoleOnly("warn");
      EXPECT_TRUE(engine::log::recentlyLogged(r.logged)) << r.complete << r.fail;
      EXPECT_FALSE(engine::log::recentlyLogged(r.notLogged)) << r.complete << r.fail;
      EXPECT_FALSE(controller().level_complete_test);
      EXPECT_FALSE(controller().level_fail_test);
      EXPECT_TRUE(controller().level_complete_or_fail_event);
      EXPECT_FALSE(controller().IsGameStarted) << "the clock stops with the run";
    }
  }
}

TEST(ToMinuteSeconds, FormatsWholeMinutesAndSeconds) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case c : {Case{125.7f, "2 : 05"}, Case{59.99f, "0 : 59"}, Case{600, "10 : 00"}, Case{9.5f, "0 : 09"},
                       Case{60, "1 : 00"}, Case{10, "0 : 10"}, Case{0, "0 : 00"}, Case{0.99f, "0 : 00"},
                       Case{3599.9f, "59 : 59"}, Case{-0.2f, "0 : 00"}, Case{-65.5f, "0 : 00"}, Case{nan, "0 : 00"},
                       Case{1e30f, "9999 : 59"}, Case{inf, "9999 : 59"}, Case{-inf, "0 : 00"}}) {
    EXPECT_EQ(GamePlayScript_Handler::ToMinuteSeconds(c.seconds), c.shown) << c.seconds;
  }
}

}  // namespace
