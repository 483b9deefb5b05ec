// Pause, resume, the rewarded offers and what a full-screen ad does to the
// controls under it, through the real gameplay scene.

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/CheckPoint_Respawn.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/ads/AdCallLog.h"
#include "platform/ads/AdMediationService.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

using Outcome = GamePlayScript_Handler::LevelOutcome;

class PauseAndOffers : public testing_support::EngineFixture {
protected:
  // GameConstant keeps its state in statics, which outlive a test within one process, so they are
  // reset before the scenes are registered.
  PauseAndOffers() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }

  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  /// The completion on screen: the results, or before them (mode 1) the level's ending scene.
  bool completionShown() {
    return controller().LevelCompleteCanvas->activeSelf() || (controller().Endscene && controller().Endscene->activeSelf());
  }
  engine::GameObject* car() { return VehicleMenu::VM->spawnedVehicle(); }
  engine::Button& button(const std::string& name) { return *engine().find(name)->getComponent<engine::Button>(); }
  ads::AdMediationService& ads() { return engine().service<ads::AdMediationService>(); }

  /// A level with no opening, up to the nitrous offer.
  void toTheOffer() {
    scenes::startInLevel(engine(), 1, 2, 0);
    run(1.1);
  }
  /// ... and on until the controls show.
  void drive() {
    toTheOffer();
    controller().SkipButton_NosDuialgue();
    // Long enough for the countdown after a refused offer, which hands over the controls within
    // 4.85 s.
    run(5);
  }
  void back() {
    engine().service<engine::Input>().pressBack();
    frames(1);
  }
};

TEST_F(PauseAndOffers, ResumeBeforeOrAfterHalfASecondLeavesTheGameRunning) {
  // The two lengths lie either side of the half second after which a pause drops the time scale:
  // at 0.3 s it is still 1, at 0.8 s it is 0.00001.
  for (const double pausedFor : {0.3, 0.8}) {
    drive();
    button("PauseButton").click();
    EXPECT_TRUE(controller().pause_dailoug->activeSelf());
    EXPECT_FALSE(car()->activeSelf()) << "the car stops at once";
    EXPECT_FALSE(controller().gp_1->activeSelf());
    EXPECT_FALSE(controller().controls->activeSelf()) << "no pedals around the dialog";
    run(pausedFor);
    EXPECT_FLOAT_EQ(time().timeScale(), pausedFor > 0.5 ? 0.00001f : 1.0f) << pausedFor;
    ads().closeInterstitial();  // the pause interstitial, when one was ready
    frames(1);
    button("ResumeButton").click();
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
    EXPECT_TRUE(car()->activeSelf());
    EXPECT_TRUE(controller().gp_1->activeSelf());
    EXPECT_TRUE(controller().gp_2->activeSelf());
    EXPECT_TRUE(controller().controls->activeSelf());
    EXPECT_FALSE(controller().pause_dailoug->activeSelf());
    // A pause resumed at 0.3 s would have dropped the scale 0.2 s into this second, so a drop left
    // pending would show here.
    run(1);
    EXPECT_FLOAT_EQ(time().timeScale(), 1.0f) << "the drop of a pause resumed early never comes; " << pausedFor;
  }
}

TEST_F(PauseAndOffers, EscapePausesAndResumes) {
  drive();
  back();
  EXPECT_TRUE(controller().isPaused());
  ads().closeInterstitial();
  frames(1);
  back();
  EXPECT_FALSE(controller().isPaused());
  EXPECT_TRUE(car()->activeSelf());
}

TEST_F(PauseAndOffers, KeysAnswerTheOfferOnTop) {
  toTheOffer();
  auto& input = engine().service<engine::Input>();
  input.pressKey(engine::Key::Left);  // from "Watch" to "No thanks"
  frames(1);
  input.releaseKey(engine::Key::Left);
  input.pressKey(engine::Key::Enter);
  frames(1);
  EXPECT_FALSE(controller().WatchVideoDialogue_Nos->activeSelf());
  EXPECT_TRUE(controller().ready->gameObject().activeSelf()) << "the countdown started";
  // Refusing grants nothing, whereas a video watched to its end sets the count to 3.
  EXPECT_EQ(GameConstant::nosCount, 0);
}

TEST_F(PauseAndOffers, ACompletionReachedBeforeAPauseComesAfterTheResume) {
  drive();
  controller().outcomeReached(Outcome::Completed, 4, true);
  run(1);
  button("PauseButton").click();  // ends every sequence on the car
  run(6);
  EXPECT_FALSE(controller().level_complete_or_fail_event) << "not behind the pause dialog";
  ads().closeInterstitial();
  frames(1);
  button("ResumeButton").click();
  frames(2);
  EXPECT_TRUE(controller().level_complete_or_fail_event);
  EXPECT_TRUE(completionShown());
}

TEST_F(PauseAndOffers, PauseDoesNothingOnceTheRunHasEnded) {
  drive();
  // Only a request: the controller's next frame step carries it out, hence the frame before the
  // pause is tried.
  controller().level_fail_test = true;
  frames(1);
  // Called directly, not through the button, so the refusal has to come from the method itself.
  controller().pause_game_play();
  EXPECT_FALSE(controller().isPaused());
  EXPECT_FALSE(controller().pause_dailoug->activeSelf());
}

TEST_F(PauseAndOffers, AClickUnderARewardedVideoDoesNothing) {
  toTheOffer();
  button("WatchVideoDialogue_NosWatch").click();
  frames(1);
  ASSERT_TRUE(ads().rewardedVideoPlaying());
  // A scripted click, as a test or a bot would send it.
  engine().service<engine::InputScript>().play(engine::InputScript::parse("at 0 click WatchVideoDialogue_NosSkip", "t"));
  frames(2);
  EXPECT_TRUE(controller().WatchVideoDialogue_Nos->activeSelf()) << "the offer under the video was not answered";
  EXPECT_FALSE(controller().ready->gameObject().activeSelf());
  run(5);  // the video runs to its end; closing it grants the reward: the one countdown
  ads().closeRewardedVideo();
  frames(1);
  EXPECT_EQ(GameConstant::nosCount, 3);
  EXPECT_TRUE(controller().ready->gameObject().activeSelf());
  EXPECT_TRUE(scene().findByName("PauseButton")->getComponent<engine::Button>()->interactable)
      << "the controls come back with the ad gone";
}

TEST_F(PauseAndOffers, ARunStartedPastAnUnansweredConsentPromptStillPlaysVideos) {
  toTheOffer();
  ASSERT_TRUE(ads().consent().has_value());
  EXPECT_FALSE(*ads().consent()) << "non-personalised";
  EXPECT_FALSE(store().hasKey("ConsentAccepted")) << "the menu still asks";
  controller().WatchVideo_Nos_Clicked();
  run(5.2);
  ads().closeRewardedVideo();
  frames(1);
  EXPECT_EQ(GameConstant::nosCount, 3);
}

TEST_F(PauseAndOffers, ExtraTimeRewardRestartsTheClockWithFortySecondsMore) {
  drive();
  controller().totalTime = -0.2f;
  controller().IsGameStarted = false;
  controller().WatchVideoDialogue_Time->setActive(true);
  button("WatchVideoDialogue_TimeWatch").click();
  run(5.2);
  ads().closeRewardedVideo();
  frames(1);
  EXPECT_FALSE(controller().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(controller().IsGameStarted);
  EXPECT_GT(controller().totalTime, 39.0f);
  EXPECT_LT(controller().totalTime, 39.8f);
}

// Behind the extra-time offer nothing is driven: with the throttle held the
// car brakes to a stop. An end reached behind the offer closes it, and the
// offer's video, asked for or arriving after the end, changes nothing.
TEST_F(PauseAndOffers, TimeOutHoldsTheCarAndAnEndClosesTheOffer) {
  drive();
  engine().service<engine::Input>().pressKey(engine::Key::Up);
  run(3);
  const vehicle::VehicleRoot& driven = *VehicleMenu::VM->vp;
  ASSERT_GT(driven.speed(), 8.0f) << "the car is driving";
  controller().totalTime = 0.01f;
  frames(2);
  ASSERT_TRUE(controller().WatchVideoDialogue_Time->activeSelf());
  EXPECT_FALSE(controller().controls->activeSelf());
  run(4);
  EXPECT_LT(driven.speed(), 0.5f) << "Up still held, the car stands behind the offer";

  controller().outcomeReached(Outcome::Completed, 4, true);  // it had rolled over the finish
  run(4.2);
  EXPECT_TRUE(completionShown());
  EXPECT_FALSE(controller().WatchVideoDialogue_Time->activeSelf()) << "the end closes the offer";

  auto& calls = engine().service<ads::AdCallLog>();
  calls.clear();
  controller().WatchVideo_Time_Clicked();
  controller().Videoreward = RewardType::Time;
  controller().RewardedVideoComplete1();  // a reward from before the end, arriving late
  run(5.2);
  ads().closeRewardedVideo();
  frames(1);
  EXPECT_TRUE(calls.matching("ads.showRewardedVideo").empty());
  EXPECT_FALSE(controller().IsGameStarted) << "the clock stays stopped after the end";
  EXPECT_FALSE(controller().WatchVideoDialogue_Time->activeSelf());
}

// The run stands still under a full-screen ad: a watched video's reward takes
// effect when its closing card is closed, not while the player reads it.
TEST_F(PauseAndOffers, AWatchedRewardLeavesTheClockWhereItWasUntilTheAdCloses) {
  for (const bool revive : {false, true}) {
    SCOPED_TRACE(revive ? "revive" : "extra time");
    drive();
    if (revive) {
      CheckPoint_Respawn::gcp->fall(car()->transform());
      ASSERT_TRUE(controller().WatchVideoDialogue_Revive->activeSelf());
      button("WatchVideoDialogue_ReviveWatch").click();
    } else {
      controller().totalTime = 0.01f;
      frames(2);
      ASSERT_TRUE(controller().WatchVideoDialogue_Time->activeSelf());
      button("WatchVideoDialogue_TimeWatch").click();
    }
    run(5.2);
    ASSERT_TRUE(ads().rewardedVideoPlaying());
    ASSERT_EQ(ads().rewardedVideoSecondsLeft(), 0) << "watched to its end";
    const float clock = controller().totalTime;
    run(8);  // the "Reward earned" card stays up
    EXPECT_FLOAT_EQ(controller().totalTime, clock);
    EXPECT_FALSE(controller().IsGameStarted);
    EXPECT_EQ(GameConstant::respawnCount, 1);

    ads().closeRewardedVideo();
    frames(1);
    EXPECT_TRUE(controller().IsGameStarted) << "the reward with the card gone";
    EXPECT_TRUE(controller().controls->activeSelf());
    EXPECT_EQ(GameConstant::respawnCount, revive ? 2 : 1);
    if (!revive) {
      EXPECT_NEAR(controller().totalTime, clock + 40, 0.05f);
    }
  }
}

}  // namespace
