// The end of a level run through the real gameplay scene: results, stars,
// coins, the rating prompt, failure, the double-coins reward and leaving.

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/gameplay/starFxController.h"
#include "game/state/GameConstant.h"
#include "game/state/MyStoreHandler.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

// Plays levels through to completion, failure or leaving, and checks what each ending leaves in
// the store, the event log, the ad calls, the canvases and the time scale. drive() takes a loaded
// level past its opening, the nitrous offer and the countdown; complete() then raises a flag that
// the controller acts on in the next frame, and the tests step time forward to read the outcome.
// drive() uses fatal assertions, which leave only drive() itself, so callers wrap it in
// ASSERT_NO_FATAL_FAILURE. The store lasts across several drives in one test, and some cases
// depend on that.
class LevelEndFlow : public testing_support::EngineFixture {
protected:
  LevelEndFlow() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }

  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }

  // Every case plays a real run: a car that never came would leave the end
  // operations nothing to act on, and they would pass on the flags alone.
  void TearDown() override {
    EXPECT_FALSE(engine::log::recentlyLogged("missing reference")) << "a case ran without a piece it needs";
  }

  // Null both before the scene has a VehicleMenu and before the spawn, so drive() can report a
  // missing car as a failed assertion instead of crashing on the pointer.
  engine::GameObject* car() { return VehicleMenu::VM ? VehicleMenu::VM->spawnedVehicle() : nullptr; }

  /// Level 2 of `mode`, played as level `level`: an opening is skipped with
  /// the skip control (mode 0's level 2 has one; mode 1's has none, and its
  /// car comes after the level's one-second wait) and the nitrous declined,
  /// as a player does, then driven until the controls show.
  void drive(int level = 2, int mode = 0) {
    scenes::startInLevel(engine(), mode, 2, 0);
    // The number is swapped after level 2 has loaded, in the controller and in the store alike.
    // The objects played stay those of level 2, while the ending goes by `level`: drive(3) stores
    // LEVEL_STATUS_0_3 and logs User_Completed_3_Racing.
    controller().selectedLevel_Prefs = level;
    store().setInt("Selected_level", level);
    frames(1);
    const auto& opening = controller().currentArchitecture->cutscene;
    if (mode == 0) {
      ASSERT_TRUE(opening && opening->activeSelf()) << "the level opens with its cutscene";
      // click() tells whether the button took the click, so asserting on it also proves that the
      // control was up and nothing covered it.
      ASSERT_TRUE(button("SkipButton").click());
    } else {
      ASSERT_FALSE(opening && opening->activeSelf()) << "the level has no opening";
      run(1.1);
    }
    ASSERT_NE(car(), nullptr) << "the car spawned";
    ASSERT_TRUE(button("WatchVideoDialogue_NosSkip").click());
    // The countdown lasts a little over 4.75 seconds, so five seconds end it with a small margin
    // and leave the level clock nearly untouched.
    run(5);
    ASSERT_TRUE(controller().controls->activeSelf()) << "the countdown is over";
    ASSERT_TRUE(car()->activeInHierarchy());
  }

  void complete() {
    // Setting the flag changes nothing by itself. The controller picks it up in its next update,
    // hence the single frame before a test may look at the results.
    controller().level_complete_test = true;
    frames(1);
  }

  std::vector<std::string> events() {
    std::vector<std::string> names;
    for (const auto& e : engine().service<analytics::AnalyticsService>().events()) names.push_back(e.name);
    return names;
  }
  bool logged(const std::string& name) {
    const auto all = events();
    return std::find(all.begin(), all.end(), name) != all.end();
  }
  int balance() { return store().getInt("totalCoins_Earned"); }
  int starsShown() {
    int n = 0;
    for (auto& star : starFxController::myStarFxController->starFX) n += star->activeSelf() ? 1 : 0;
    return n;
  }
  engine::Button& button(const std::string& name) { return *engine().find(name)->getComponent<engine::Button>(); }
};

TEST_F(LevelEndFlow, StarsAndAttemptsFollowTheRevives) {
  struct Case {
    int respawnCount;
    int stars;
    const char* attempts;
    bool winBanner;
  };
  // A count of 1 is a run without a revive. Each further one costs a star, down to a floor of one:
  // 1 gives 3 stars, 2 gives 2, 3 gives 1, and 7 shows that the number never drops below that.
  for (const Case c : {Case{1, 3, "1st Attempt!!", true}, Case{2, 2, "2nd Attempts!!", false},
                       Case{3, 1, "Too Many Attempts!!", false}, Case{7, 1, "Too Many Attempts!!", false}}) {
    // Each case stops 2.1 seconds after its completion, before the interstitial due at about
    // three, so the next drive() finds its buttons uncovered.
    ASSERT_NO_FATAL_FAILURE(drive());
    GameConstant::respawnCount = c.respawnCount;
    complete();
    EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf());
    run(0.1);
    EXPECT_EQ(starsShown(), 0) << "the stars come one by one";
    run(2);
    EXPECT_EQ(starsShown(), c.stars) << c.respawnCount;
    EXPECT_EQ(controller().noOfAtemts->text, c.attempts);
    EXPECT_EQ(controller().WinText->activeSelf(), c.winBanner) << c.respawnCount;
  }
}

TEST_F(LevelEndFlow, CompletionStoresTheLevelLogsItAndFreezesBehindTheInterstitial) {
  ASSERT_NO_FATAL_FAILURE(drive(3));
  // Keeps hold of the car that was driven, so the check after the completion concerns this very
  // object, whatever car() returns by then.
  engine::Ref<engine::GameObject> driven(car());
  complete();
  EXPECT_FALSE(driven->activeSelf()) << "the level end takes the car away";
  EXPECT_EQ(store().getInt("LEVEL_STATUS_0_3", 0), 1);
  EXPECT_TRUE(logged("User_Completed_3_Racing"));
  EXPECT_FALSE(controller().IsGameStarted);
  EXPECT_FALSE(controller().gp_1->activeSelf());
  EXPECT_FALSE(controller().currentArchitecture->gameObject().activeSelf());
  EXPECT_EQ(device().vibrations, 1);
  auto& calls = engine().service<ads::AdCallLog>();
  // Calls made while the level started are dropped, so the size of 1 below counts only what the
  // ending asked for.
  calls.clear();
  run(2.9);
  EXPECT_TRUE(calls.matching("ads.showInterstitial").empty());
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
  // Together with the 2.9 seconds before it this brackets the three-second delay: no ad and full
  // speed at 2.9, one ad and an almost stopped clock at 3.1.
  run(0.2);
  EXPECT_EQ(calls.matching("ads.showInterstitial").size(), 1u);
  EXPECT_FLOAT_EQ(time().timeScale(), 0.00001f);
}

TEST_F(LevelEndFlow, CountUpFromTheStoredBalanceAndTheDoubleCoinsReward) {
  store().setInt("totalCoins_Earned", 500);
  ASSERT_NO_FATAL_FAILURE(drive());
  complete();
  run(0.6);
  // The label lags behind the store. With 500 coins saved and a reward of 2000 it climbs from 500
  // to 2500, and at 0.6 seconds it must be strictly between the two, while the balance is already
  // final.
  const int midway = std::stoi(controller().Coins->text);
  EXPECT_GT(midway, 500);
  EXPECT_LT(midway, 2500);
  EXPECT_EQ(balance(), 2500) << "the count shows coins already stored";
  EXPECT_TRUE(controller().coinsAnim->activeSelf()) << "the coins burst while they count";
  run(1);
  EXPECT_EQ(balance(), 2500);
  EXPECT_EQ(controller().Coins->text, "2500");
  EXPECT_FALSE(controller().coinsAnim->activeSelf());

  run(3);  // frozen behind the interstitial now
  // The ad has to go first: while it is up it covers the buttons of the results, and the click on
  // the double-coins button would be refused.
  engine().service<ads::AdMediationService>().closeInterstitial();
  frames(1);
  button("DoubleCoinsButton").click();
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
  // Half a second of the second count has passed when the five-second video is over, so the label
  // is still on its way from 2500 to 4500 although the store already has the sum.
  run(5.5);  // the video plays five real seconds, then the second count
  EXPECT_EQ(balance(), 4500) << "stored when the video is shown, before its count ends";
  EXPECT_LT(std::stoi(controller().Coins->text), 4500);
  run(1.5);
  EXPECT_EQ(balance(), 4500);
  EXPECT_EQ(controller().Coins->text, "4500");
  EXPECT_TRUE(logged("WatchVideo_2x_Clicked"));
  EXPECT_EQ(starsShown(), 3);
}

// A kill keeps exactly what the store holds at that moment: from the frame
// the level is complete it holds the open level and every coin of the reward,
// through the ending scene, the rating prompt and the count-up alike.
TEST_F(LevelEndFlow, TheWholeRewardIsStoredWithTheLevelFromTheMomentItIsComplete) {
  struct Case {
    int mode;
    int level;
    const char* before;  ///< what stands between the completion and the count
  };
  for (const Case c : {Case{0, 2, "the count-up"}, Case{1, 2, "the ending scene"}, Case{0, 4, "the rating prompt"}}) {
    SCOPED_TRACE(c.before);
    // The last case's end left its interstitial up, over every control.
    engine().service<ads::AdMediationService>().closeInterstitial();
    // Also forgets earlier completions and the mark that the rating prompt was shown, so each case
    // is a first completion. The 500 coins must therefore be written after this line, not before.
    store().deleteAll();
    store().setInt("totalCoins_Earned", 500);
    ASSERT_NO_FATAL_FAILURE(drive(c.level, c.mode));
    const std::string levelKey = "LEVEL_STATUS_" + std::to_string(c.mode) + "_" + std::to_string(c.level);
    ASSERT_FALSE(store().hasKey(levelKey)) << c.before;
    complete();
    ASSERT_TRUE(controller().level_complete_or_fail_event) << c.before;
    // Only mode 1 puts an ending scene before the results, so the condition lets the canvas be up
    // at once in the other mode.
    ASSERT_FALSE(controller().LevelCompleteCanvas->activeSelf() && c.mode == 1) << "the ending scene comes first";
    ASSERT_EQ(controller().rate_us_dialoug->activeSelf(), c.level == 4) << c.before;
    EXPECT_EQ(store().getInt(levelKey), 1) << c.before;
    for (double moment : {0.0, 0.3, 0.9, 3.0}) {
      EXPECT_EQ(balance(), 2500) << c.before << " at " << moment << " s";
      run(moment);
    }
  }
}

TEST_F(LevelEndFlow, LeavingDuringTheCountUpKeepsTheRewardAndNothingLaterTouchesTheBalance) {
  store().setInt("totalCoins_Earned", 100);
  ASSERT_NO_FATAL_FAILURE(drive());
  complete();
  run(0.4);
  ASSERT_LT(std::stoi(controller().Coins->text), 2100) << "still counting";
  button("NextButton").click();
  EXPECT_EQ(balance(), 2100);
  // The old controller still exists until the next frame loads the menu, so a late reward can
  // reach it. The balance must stay at 2100 and not grow by another 2000.
  controller().RewardedVideoComplete1();  // a reward in the same frame, before the scene goes
  frames(1);
  EXPECT_EQ(balance(), 2100);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  EXPECT_EQ(GameConstant::screenNo, 1);
}

TEST_F(LevelEndFlow, TheRatingPromptComesAtTheFirstCompletionOfLevelFourOnly) {
  ASSERT_NO_FATAL_FAILURE(drive(4));
  complete();
  EXPECT_TRUE(controller().rate_us_dialoug->activeSelf());
  EXPECT_FALSE(controller().LevelCompleteCanvas->activeSelf()) << "the results wait for the answer";
  EXPECT_EQ(store().getInt("rateDialoug_show"), 1);
  button("RateNotNow").click();
  EXPECT_FALSE(controller().rate_us_dialoug->activeSelf());
  EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf()) << "declining leads on to the results";
  run(1.5);
  EXPECT_EQ(balance(), 2000);

  // The second run finds rateDialoug_show at 1 in the same store, so completing level 4 again
  // leads straight to the results.
  ASSERT_NO_FATAL_FAILURE(drive(4));
  complete();
  EXPECT_FALSE(controller().rate_us_dialoug->activeSelf());
  EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf());
}

TEST_F(LevelEndFlow, FailureAfterCompletionOnlyHidesTheBanner) {
  ASSERT_NO_FATAL_FAILURE(drive());
  complete();
  auto& calls = engine().service<ads::AdCallLog>();
  calls.clear();
  controller().level_fail_dailoug();
  // The whole list is compared, so an interstitial or any other ad call made by the late failure
  // would break this check too.
  EXPECT_EQ(calls.calls(), std::vector<std::string>{"ads.hideBanner()"});
  EXPECT_FALSE(controller().level_fail->activeSelf());
  EXPECT_FALSE(logged("User_Failed_2_Racing"));
  EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf());
}

TEST_F(LevelEndFlow, SkippingTheExtraTimeFailsWithThePanelAndStoresNothing) {
  ASSERT_NO_FATAL_FAILURE(drive());
  controller().WatchVideoDialogue_Time->setActive(true);  // as the clock's time-out shows it
  button("WatchVideoDialogue_TimeSkip").click();
  frames(1);
  EXPECT_TRUE(controller().level_fail->activeSelf());
  EXPECT_FALSE(controller().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(logged("User_Failed_2_Racing"));
  EXPECT_FALSE(store().hasKey("LEVEL_STATUS_0_2"));
  EXPECT_EQ(balance(), 0);
  // A failure brings its interstitial after about one second, sooner than the three seconds of a
  // completion.
  run(1.1);
  EXPECT_EQ(engine().service<ads::AdCallLog>().matching("ads.showInterstitial(2)").size(), 1u);
  EXPECT_FLOAT_EQ(time().timeScale(), 0.00001f);
}

TEST_F(LevelEndFlow, RestartReloadsTheSameLevelAndHomeOpensTheMainMenu) {
  ASSERT_NO_FATAL_FAILURE(drive());
  complete();
  run(4);
  EXPECT_FALSE(button("CompleteRestartButton").click()) << "the level-end interstitial covers it";
  engine().service<ads::AdMediationService>().closeInterstitial();
  frames(1);
  EXPECT_TRUE(button("CompleteRestartButton").click());
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kGameplay);
  EXPECT_EQ(controller().currentArchitecture->gameObject().name(), "Level_0_2");
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
  EXPECT_TRUE(logged("Restrat_Clicked"));

  // controller() now returns the controller of the reloaded scene. The failure flag is raised
  // without driving first, since only the panel and its home button matter here.
  controller().level_fail_test = true;
  frames(1);
  EXPECT_TRUE(button("FailHomeButton").click());
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), scenes::kMenu);
  // Home leaves 0 here, while the next button after a completion leaves 1, which is how the two
  // ways into the same menu scene differ.
  EXPECT_EQ(GameConstant::screenNo, 0);
  EXPECT_TRUE(logged("Return_Home"));
}

}  // namespace
