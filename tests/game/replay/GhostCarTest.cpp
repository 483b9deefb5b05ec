// The ghost of a level's best run: in the next run of the level it stands
// where the recorded car stood at the same time of the race clock, within a
// centimetre, is gone once that run has finished, and stays away when the
// settings switch is off.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/autopilot/Autopilot.h"
#include "game/replay/BestTimes.h"
#include "game/replay/GhostCar.h"
#include "game/replay/RunRecorder.h"
#include "game/state/GameConstant.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

using replay::GhostCar;
using replay::RunRecorder;

class GhostCarRun : public testing_support::EngineFixture {
protected:
  GhostCarRun() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    engine().service<autopilot::Autopilot>().engage();
  }
  ~GhostCarRun() override { GameConstant::resetStatics(); }

  /// Drives mode 0 level 2 with the bot until its recording ends; calls
  /// `each` after every frame.
  std::shared_ptr<const replay::RunRecording> drive(const std::function<void()>& each = [] {}) {
    auto& recorder = engine().service<RunRecorder>();
    const auto before = recorder.last();
    scenes::startInLevel(engine(), 0, 2, 0);
    for (int i = 0; i < 60 * 180 && recorder.last() == before; ++i) {
      frames(1);
      each();
    }
    return recorder.last();
  }
};

TEST_F(GhostCarRun, FollowsTheBestRunsPosesAndLeavesWhenItHasFinished) {
  const auto best = drive();
  ASSERT_TRUE(best && best->outcome == replay::RunOutcome::Completed) << "the bot finished the level";
  ASSERT_GT(best->poses.size(), 100u);
  ASSERT_EQ(engine().service<replay::BestTimes>().best(0, 2), best->runSeconds);

  int matched = 0, shown = 0;
  bool hiddenAfterTheEnd = false;
  drive([&] {
    const GhostCar* ghost = GhostCar::current.get();
    const auto clock = engine().service<RunRecorder>().clockSeconds();
    if (!ghost || !clock || !engine().service<RunRecorder>().recording()) return;
    if (*clock > best->runSeconds + 1.0 && !ghost->visible()) hiddenAfterTheEnd = true;
    if (!ghost->visible()) return;
    ++shown;
    ASSERT_EQ(ghost->run->finalHash, best->finalHash) << "the ghost is the best run";
    for (const replay::PoseSample& s : best->poses) {
      if (std::abs(static_cast<double>(s.time) - *clock) > 1e-4) continue;
      EXPECT_LT(glm::distance(ghost->transform().position(), s.position), 0.01f) << "at " << s.time << " s";
      ++matched;
    }
  });
  EXPECT_GT(shown, 600);
  // Frames of the two runs meet the recorded moments where their clocks line
  // up (not in the slow motion of a stunt zone, for one).
  EXPECT_GT(matched, 50) << "recorded poses were passed through";
  EXPECT_TRUE(hiddenAfterTheEnd);
}

TEST_F(GhostCarRun, TheSettingsSwitchKeepsItAway) {
  ASSERT_TRUE(drive());
  store().setInt(GhostCar::kSettingKey, 0);
  bool seen = false;
  drive([&] { seen = seen || (GhostCar::current && GhostCar::current->visible()); });
  EXPECT_FALSE(seen);
}

}  // namespace
