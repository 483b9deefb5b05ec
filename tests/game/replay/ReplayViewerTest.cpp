// Watching the run again from the results: the Replay control comes once the
// run's recording is complete; the replay plays the recorded poses at the
// chosen speed, pauses, switches view, and back returns to the same results
// with nothing of the player's changed.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/autopilot/Autopilot.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/gameplay/LevelArchitechture.h"
#include "game/replay/GhostCar.h"
#include "game/replay/ReplayViewer.h"
#include "game/replay/RunRecorder.h"
#include "game/state/GameConstant.h"
#include "platform/car_camera/CarCamera.h"
#include "platform/engine/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

using replay::ReplayViewer;

// The autopilot finishes a real level, then one continuous scenario opens the replay from the
// results, pauses it, speeds it up, switches its view, lets it run out and goes back. Each step
// starts from the playback time and speed the step before left, so the steps can't be reordered.
// The time scale and coin total read before the replay opens are compared again after Back.
// GameConstant's statics outlive a single test, so they are reset on both sides of it.
class ReplayViewerRun : public testing_support::EngineFixture {
protected:
  ReplayViewerRun() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    engine().service<autopilot::Autopilot>().engage();
  }
  ~ReplayViewerRun() override { GameConstant::resetStatics(); }
};

TEST_F(ReplayViewerRun, PlaysTheFinishedRunAndGoesBackToTheSameResults) {
  scenes::startInLevel(engine(), 0, 1, 0);
  ReplayViewer* viewer = ReplayViewer::current.get();
  ASSERT_TRUE(viewer);
  engine::Button* replayButton = nullptr;
  // At most 7200 frames, two minutes at 60 a second. The button must be active in the hierarchy,
  // not merely exist; a pointer still null afterwards means the run never got that far.
  for (int i = 0; i < 60 * 120 && !replayButton; ++i) {
    frames(1);
    if (viewer->replayButton && viewer->replayButton->activeInHierarchy()) replayButton = viewer->replayButton->getComponent<engine::Button>();
  }
  ASSERT_TRUE(replayButton) << "the Replay control came up on the results";
  GamePlayScript_Handler& c = *GamePlayScript_Handler::gph;
  ASSERT_TRUE(c.LevelCompleteCanvas->activeInHierarchy()) << "the level was completed";
  run(4.0);  // the results freeze the game; the bot closes the interstitial that comes with them
  // The bot has to stay engaged through the wait above to close the interstitial; from here the
  // test works the controls itself.
  engine().service<autopilot::Autopilot>().disengage();
  const float frozen = time().timeScale();
  ASSERT_LT(frozen, 0.001f);
  const int coins = store().getInt("totalCoins_Earned");
  const auto run_ = engine().service<replay::RunRecorder>().last();

  ASSERT_TRUE(replayButton->click());
  ASSERT_TRUE(viewer->showing());
  EXPECT_FALSE(c.LevelCompleteCanvas->activeInHierarchy());
  EXPECT_TRUE(c.currentArchitecture->gameObject().activeInHierarchy()) << "the level is shown again";
  run(1.0);
  EXPECT_NEAR(viewer->at(), 1.0, 0.05);
  // The expected pose is looked up at the viewer's own time, so the tolerance on the clock above
  // doesn't loosen the position check.
  const auto pose = replay::GhostCar::poseAt(*run_, viewer->at());
  ASSERT_TRUE(pose);
  EXPECT_LT(glm::distance(viewer->transform().position(), pose->position), 0.01f);

  viewer->TogglePause();
  const double paused = viewer->at();
  run(1.0);
  EXPECT_EQ(viewer->at(), paused);
  viewer->TogglePause();
  viewer->NextSpeed();
  EXPECT_EQ(viewer->speed(), 2.0f);
  run(1.0);
  // One second at speed 2 covers two seconds of recording: paused near 1.0, it is now near 3.0.
  EXPECT_NEAR(viewer->at(), paused + 2.0, 0.1);
  viewer->SwitchView();
  EXPECT_EQ(viewer->camera->getComponent<carcam::CarCamera>()->mode(), carcam::CarCamera::kCinematic);
  // At speed 2 this covers 120 seconds of recording, as long as the longest wait for the run
  // above, so playback reaches the last pose and pauses by itself.
  run(60.0);
  EXPECT_TRUE(viewer->paused()) << "stops at the run's end";
  EXPECT_FLOAT_EQ(static_cast<float>(viewer->at()), run_->poses.back().time);

  viewer->Back();
  EXPECT_FALSE(viewer->showing());
  EXPECT_TRUE(c.LevelCompleteCanvas->activeInHierarchy());
  EXPECT_FALSE(c.currentArchitecture->gameObject().activeInHierarchy());
  EXPECT_EQ(time().timeScale(), frozen);
  EXPECT_EQ(store().getInt("totalCoins_Earned"), coins) << "watching wins nothing and loses nothing";
}

}  // namespace
