// The heads-up display the gameplay controller owns, through the real scene
// and its controls: stunt messages, the tutorial overlay, the button groups
// and the camera switch.

#include <algorithm>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/vehicle_kit/FollowCamera.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

// Brings the real gameplay scene to the point where the player has control, so each test begins
// with the countdown over, gp_1 and gp_3 shown and gp_2 hidden.
class GameplayHud : public testing_support::EngineFixture {
protected:
  GameplayHud() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    scenes::startInLevel(engine(), 1, 2, 0);  // no opening
    // The car spawns and the nitrous offer appears one second in, so the offer can be declined
    // only after that. Declining it starts the countdown that the next run waits out.
    run(1.1);
    controller().SkipButton_NosDuialgue();
    run(4.9);  // the countdown is over: controls, gp_1 and gp_3 shown
  }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  // False when no object has this name or when the button refuses the click. A named object is
  // expected to carry a Button.
  bool clickButton(const char* name) {
    engine::GameObject* go = engine().find(name);
    return go && go->getComponent<engine::Button>()->click();
  }
};

TEST_F(GameplayHud, StuntMessagesHideSixRealSecondsAfterTheirOwnStart) {
  engine::GameObject& stunt = *controller().stuntUI;
  controller().StuntCal();
  ASSERT_TRUE(stunt.activeSelf());
  const auto* image = stunt.getComponent<engine::Image>();
  const auto& messages = controller().stuntMsg;
  ASSERT_EQ(messages.size(), 5u);
  // Any of the five messages will do, so the test does not depend on which one is picked.
  EXPECT_NE(std::find(messages.begin(), messages.end(), image->sprite), messages.end());

  engine().time().setTimeScale(0.6f);  // stunt slow motion does not stretch the message
  run(3);
  // The second call does not cancel the first timer. The next checks fall 5.9 s and 6.1 s after
  // the first call, which is only 2.9 s and 3.1 s after the second.
  controller().StuntCal();  // a second stunt zone, 3 s later
  run(2.9);
  EXPECT_TRUE(stunt.activeSelf());
  run(0.2);
  EXPECT_FALSE(stunt.activeSelf()) << "the first message's end hides the second, 3 s after it was shown";
}

TEST_F(GameplayHud, ClosingTheTutorialUnfreezesAndBringsEveryButtonBack) {
  // Both buttons have to do the same, so the whole check runs once for each.
  for (const char* control : {"TutorialOk", "TutorialClose"}) {
    controller().tutorialimage->setActive(true);  // as a tutorial zone shows it
    // Close to zero but not zero, the near-freeze that closing the overlay must undo.
    engine().time().setTimeScale(0.00001);
    EXPECT_FALSE(controller().gp_2->activeSelf());
    ASSERT_TRUE(clickButton(control)) << control;
    EXPECT_FALSE(controller().tutorialimage->activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
    // The two-second wait starts at the click, and 1.9 s and then 0.2 s bracket its end.
    run(1.9);
    EXPECT_FALSE(controller().gp_2->activeSelf()) << "the buttons come back 2 s later";
    run(0.2);
    EXPECT_TRUE(controller().gp_1->activeSelf());
    EXPECT_TRUE(controller().gp_2->activeSelf());
    EXPECT_TRUE(controller().gp_3->activeSelf());
    // Also resets the state for the second pass, which expects gp_2 to be hidden at its start.
    controller().hide_all_game_play_buttons();
    EXPECT_FALSE(controller().gp_1->activeSelf() || controller().gp_2->activeSelf() || controller().gp_3->activeSelf());
  }
}

TEST_F(GameplayHud, CameraButtonCyclesTheMainViewsModes) {
  // The fixture leaves gp_2 hidden, so every group is shown first; the camera button can then be
  // clicked whichever group holds it.
  controller().show_all_game_play_buttons();
  auto* carCamera = controller().mainCamera->getComponent<carcam::CarCamera>();
  auto* follow = controller().mainCamera->getComponent<vehicle::FollowCamera>();
  ASSERT_TRUE(clickButton("CameraButton"));
  EXPECT_EQ(carCamera->mode(), carcam::CarCamera::kFarChase);
  EXPECT_TRUE(carCamera->enabled());
  EXPECT_FALSE(follow->enabled()) << "one rig moves the main camera";
  EXPECT_EQ(carCamera->target.get(), &VehicleMenu::VM->spawnedVehicle()->transform());
  ASSERT_TRUE(clickButton("CameraButton"));
  EXPECT_EQ(carCamera->mode(), carcam::CarCamera::kHood);
  // Together with the two clicks above this makes five, after which the mode has to be back at the
  // chase view.
  for (int i = 0; i < 3; ++i) clickButton("CameraButton");
  EXPECT_EQ(carCamera->mode(), carcam::CarCamera::kChase) << "wraps round to the chase view";
}

}  // namespace
