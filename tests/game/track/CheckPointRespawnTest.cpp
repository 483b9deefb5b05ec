// Falling, checkpoints and the revive in the real levels.

#include <vector>

#include <gtest/gtest.h>

#include "game/track/CheckPoint_Respawn.h"
#include "game/track/FallFloor.h"
#include "game/track/GetCheckPoint.h"
#include "game/track/TrackFlow.h"
#include "platform/vehicle_kit/StuntDetector.h"
#include "scenes/SceneIndex.h"

namespace track_tests {
namespace {

// Plays falls, checkpoints and revives in real levels by handing the car's collider straight to
// the trigger handlers, so each event comes at a chosen moment without steering. A fall makes the
// car's body kinematic and, while the run is still open, puts up the revive offer. The offer then
// ends through CheckPoint_Respawn::gcp, by revive() or SkipReward(). Each test calls drive()
// first, because the helpers need a level and its car.
class Respawn : public TrackFlow {
protected:
  /// The car falls into the level's first fall volume.
  void fall() {
    // Calling the handler directly means the car's position plays no part; tests that care where
    // the car fell move it first.
    volume("FallVolume0").gameObject().getComponent<CheckPoint_Respawn>()->onTriggerEnter(carCollider());
  }
  void pass(const std::string& checkpoint) {
    named(checkpoint).getComponent<GetCheckPoint>()->onTriggerEnter(carCollider());
  }
};

struct RespawnCase {
  std::vector<std::string> checkpoints;  ///< entered in this order before the fall
  std::string expected;                  ///< where the revive puts the car
};

class RespawnPoint : public Respawn, public ::testing::WithParamInterface<RespawnCase> {};

// Follows one revive from fall to driving again, once for each row of the table below.
TEST_P(RespawnPoint, IsTheStartOrTheCheckpointEnteredLast) {
  drive(0, 10);  // checkpoints CheckPoint0 (A) and CheckPoint1 (B)
  for (const auto& c : GetParam().checkpoints) pass(c);
  // Moved away after the checkpoints, so the position check after the revive depends on the revive
  // moving the car.
  car()->transform().setPosition({30, -3, 150});
  fall();
  EXPECT_TRUE(carBody().isKinematic());
  EXPECT_TRUE(controller().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_FALSE(controller().IsGameStarted) << "the clock stops";
  // Read after the fall, so the two seconds that follow must leave it exactly as it is.
  const float clock = controller().totalTime;
  run(2);
  EXPECT_FLOAT_EQ(controller().totalTime, clock);

  CheckPoint_Respawn::gcp->revive();
  const engine::Transform& target = named(GetParam().expected).transform();
  EXPECT_EQ(car()->transform().position(), target.position());
  EXPECT_FALSE(controller().WatchVideoDialogue_Revive->activeSelf());
  // The count stands at 1 before any revive, so one revive makes it 2.
  EXPECT_EQ(GameConstant::respawnCount, 2);
  EXPECT_TRUE(controller().IsGameStarted) << "the clock runs again after a revive";
  run(0.15);
  EXPECT_FALSE(carBody().isKinematic()) << "back in the simulation a tenth of a second later";
  // The clock counts down, so running again shows as a smaller value than the one held during the
  // offer.
  EXPECT_LT(controller().totalTime, clock);
}

// The third row goes back to CheckPoint0 after CheckPoint1: the last one entered wins, not the
// furthest along the track.
INSTANTIATE_TEST_SUITE_P(Table, RespawnPoint,
                         ::testing::Values(RespawnCase{{}, "StartPoint"},
                                           RespawnCase{{"CheckPoint0"}, "CheckPoint0"},
                                           RespawnCase{{"CheckPoint0", "CheckPoint1", "CheckPoint0"}, "CheckPoint0"}),
                         [](const auto& info) {
                           // Test names must be unique within the suite, so the checkpoints are
                           // joined in order: the third row becomes
                           // AfterCheckPoint0CheckPoint1CheckPoint0. The empty list gets a name of
                           // its own.
                           std::string name = "After";
                           for (const auto& c : info.param.checkpoints) name += c;
                           return info.param.checkpoints.empty() ? std::string("BeforeAnyCheckpoint") : name;
                         });

TEST_F(Respawn, ACarHeldInAFallVolumeCountsNoAirAndTheFallScoresNothing) {
  drive(1, 2);
  const auto& stunts = *car()->getComponent<vehicle::StuntDetector>();
  // Off the side of the track, high up and spinning.
  car()->transform().setPosition({-400, 60, 100});
  carBody().setAngularVelocity({0, 6, 0});
  run(0.6);
  // Air time must have built up before the fall, or the zero checked later would prove nothing.
  ASSERT_GT(stunts.airTime(), 0.4f) << "in the air";
  fall();
  ASSERT_TRUE(carBody().isKinematic());
  run(3);  // the "You crashed!" offer is up
  EXPECT_EQ(stunts.airTime(), 0.0f);
  EXPECT_TRUE(stunts.stuntText().empty()) << stunts.stuntText();
  CheckPoint_Respawn::gcp->revive();
  // Leaves time after the revive for a late award from the interrupted jump to show up in the
  // score.
  run(2);
  EXPECT_EQ(stunts.score(), 0.0f) << "a fall scores nothing";
}

TEST_F(Respawn, ACheckpointSaysThePositionIsSavedForTwoSeconds) {
  drive(0, 10);
  pass("CheckPoint1");
  EXPECT_TRUE(controller().positionSavedText->activeSelf());
  // 1.9 seconds and then 0.2 more bracket the two-second limit from both sides.
  run(1.9);
  EXPECT_TRUE(controller().positionSavedText->activeSelf());
  run(0.2);
  EXPECT_FALSE(controller().positionSavedText->activeSelf());
}

TEST_F(Respawn, OnlyTheLastNitrousBottleTakenComesBack) {
  drive(0, 1);
  engine::GameObject& first = named("NosPickUp1");
  engine::GameObject& second = named("NosPickUp4");
  handler().onTriggerEnter(*first.getComponent<engine::Collider>());
  handler().onTriggerEnter(*second.getComponent<engine::Collider>());
  fall();
  CheckPoint_Respawn::gcp->revive();
  // Both bottles were taken, but the revive restores just the later one; the earlier stays spent.
  EXPECT_FALSE(first.activeSelf());
  EXPECT_TRUE(second.activeSelf());
}

TEST_F(Respawn, ACarBelowTheLowestFallVolumeHasFallen) {
  drive(1, 2);
  const float floor = controller().currentArchitecture->gameObject().getComponent<FallFloor>()->floorY;
  // Far outside every volume, as a car that slipped past them would be.
  car()->transform().setPosition({2000, floor - 5, 0});
  // No handler is called here: the level's own frames have to notice that the car is five units
  // below floorY.
  frames(3);
  EXPECT_TRUE(carBody().isKinematic());
  EXPECT_TRUE(controller().WatchVideoDialogue_Revive->activeSelf());
  CheckPoint_Respawn::gcp->revive();
  EXPECT_EQ(car()->transform().position(), named("StartPoint").transform().position());
}

TEST_F(Respawn, DecliningTheReviveFailsTheLevelAndHidesBothOffers) {
  drive(0, 2);
  fall();
  // Opened by hand, since the fall brings up just the revive offer; declining has to close both.
  controller().WatchVideoDialogue_Time->setActive(true);
  CheckPoint_Respawn::gcp->SkipReward();
  EXPECT_FALSE(controller().WatchVideoDialogue_Revive->activeSelf());
  EXPECT_FALSE(controller().WatchVideoDialogue_Time->activeSelf());
  EXPECT_TRUE(controller().level_fail->activeSelf());
}

TEST_F(Respawn, AReviveArrivingWhileTheSceneIsLeftDoesNothing) {
  drive(0, 2);
  car()->transform().setPosition({30, -3, 150});
  fall();
  const glm::vec3 at = car()->transform().position();
  engine().loadScene(scenes::kMenu);
  // The car can still be read after loadScene, so this revive lands between the request to leave
  // and the scene's end. Position and count must both stay as the fall left them.
  CheckPoint_Respawn::gcp->revive();
  EXPECT_EQ(car()->transform().position(), at);
  EXPECT_EQ(GameConstant::respawnCount, 1);
}

TEST_F(Respawn, AFallAfterTheFinishOffersNoRevive) {
  drive(1, 2);
  // The finish comes before the fall, and its four-second wait keeps running through it, so 4.2
  // seconds later the level still counts as completed.
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  fall();
  EXPECT_TRUE(carBody().isKinematic()) << "the car stops where it fell";
  EXPECT_FALSE(controller().WatchVideoDialogue_Revive->activeSelf());
  run(4.2);
  EXPECT_TRUE(completionShown());
}

}  // namespace
}  // namespace track_tests
