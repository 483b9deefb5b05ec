// The car and the tagged volumes of the real levels: pickups, the end
// volumes with their waits, low-gravity zones, doors and the colour gate.

#include <cmath>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/track/GravitycameraHandler.h"
#include "game/vehicle/Motor.h"
#include "platform/engine/render/Animation.h"
#include "platform/physics/ConstantForce.h"
#include "game/track/TrackFlow.h"
#include "platform/vehicle_kit/OnScreenInput.h"

namespace track_tests {
namespace {

using FinishLine = TrackFlow;

// Calls the handler directly, with no frame in between, so the motor cannot trim the gauge before
// the checks. The two bottles together must add 1.4 to whatever the gauge held before, and the
// second one taken is the one remembered as latest.
TEST_F(FinishLine, TwoNitrousBottlesAddBoostCountAndVanish) {
  drive(0, 1);
  Motor& motor = *car()->getComponentInChildren<Motor>(true);
  ASSERT_EQ(GameConstant::nosCount, 0);
  const float before = motor.boost;
  engine::GameObject& first = named("NosPickUp1");
  engine::GameObject& second = named("NosPickUp4");
  handler().onTriggerEnter(*first.getComponent<engine::Collider>());
  handler().onTriggerEnter(*second.getComponent<engine::Collider>());
  EXPECT_NEAR(motor.boost - before, 1.4f, 1e-5f) << "added before the motor's next step clamps the gauge";
  EXPECT_EQ(GameConstant::nosCount, 2);
  EXPECT_EQ(controller().boostText->text, "2");
  EXPECT_FALSE(first.activeSelf());
  EXPECT_FALSE(second.activeSelf());
  EXPECT_EQ(controller().latestNos.get(), &second);
  EXPECT_TRUE(controller().boostButton->getComponent<engine::Animation>()->enabled()) << "the boost button pulses";
  // The pulse is on straight after the pickup and must have stopped by 2.1 seconds later.
  run(2.1);
  EXPECT_FALSE(controller().boostButton->getComponent<engine::Animation>()->enabled());
}

TEST_F(FinishLine, DrivingThroughAPickupTakesIt) {
  drive(0, 1);
  engine::GameObject& clock = named("TimePick2");
  const float before = controller().totalTime;
  // Moves the car into the pickup and lets the physics raise the trigger, unlike the tests that
  // call the handler themselves. The overlap is only found when the physics steps, hence the three
  // frames that follow.
  car()->transform().setPosition(clock.transform().position());
  frames(3);
  EXPECT_FALSE(clock.activeSelf());
  // The bound is nine, not ten, to leave a second of slack for the clock running on during those
  // frames.
  EXPECT_GT(controller().totalTime, before + 9.0f) << "ten seconds on the clock";
}

struct EndCase {
  const char* tag;
  double timeScale;
  double notYet;    ///< real seconds after which the run has not ended
  double ended;     ///< real seconds after which it has
  // True expects the complete canvas and no fail screen, false the reverse.
  bool completed;
};

class EndVolumes : public TrackFlow, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndVolumes, EndTheRunAfterTheirWait) {
  const EndCase& c = GetParam();
  drive(1, 2);
  engine::Collider& v = taggedVolume(c.tag);
  time().setTimeScale(c.timeScale);
  handler().onTriggerEnter(v);
  run(c.notYet);
  EXPECT_FALSE(controller().level_complete_or_fail_event);
  run(c.ended - c.notYet);
  ASSERT_TRUE(controller().level_complete_or_fail_event);
  EXPECT_EQ(completionShown(), c.completed);
  EXPECT_EQ(controller().level_fail->activeSelf(), !c.completed);
}

// A fail volume waits one second of game time; the level-complete volume
// four of real time, so a frozen game delays the first and not the second.
INSTANTIATE_TEST_SUITE_P(Table, EndVolumes,
                         ::testing::Values(EndCase{"LevelFail", 1.0, 0.95, 1.1, false},
                                           EndCase{"LevelFail", 0.5, 1.9, 2.1, false},
                                           EndCase{"Levelcomplete", 0.00001, 3.95, 4.1, true},
                                           EndCase{"Levelcomplete", 1.0, 3.95, 4.1, true}),
                         [](const auto& info) {
                           // A scale of 0.00001 is under both limits and gets both words, as in
                           // LevelcompleteSlowedFrozen2. The index keeps rows with the same tag
                           // apart.
                           return std::string(info.param.tag) + (info.param.timeScale < 1 ? "Slowed" : "") +
                                  (info.param.timeScale < 0.001 ? "Frozen" : "") + std::to_string(info.index);
                         });

TEST_F(FinishLine, APauseInTheFinishShotDelaysTheResultsButNeverLosesThem) {
  drive(1, 2);
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  run(1);
  controller().pause_game_play();
  EXPECT_FALSE(car()->activeSelf());
  run(8);
  EXPECT_FALSE(controller().level_complete_or_fail_event) << "no results behind the pause dialog";
  controller().resume_game_play();
  run(0.2);
  EXPECT_TRUE(controller().level_complete_or_fail_event);
  EXPECT_TRUE(completionShown());
}

// The fail volume's one second is shorter than the finish shot's four: a car
// that rolls on into it after the finish still completes, and a second
// finish volume does not start the wait again.
TEST_F(FinishLine, TheFirstEndVolumeDecidesTheRun) {
  drive(1, 2);
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  run(0.5);
  handler().onTriggerEnter(taggedVolume("LevelFail"));
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  run(2);
  EXPECT_FALSE(controller().level_complete_or_fail_event);
  run(1.6);
  ASSERT_TRUE(controller().level_complete_or_fail_event) << "four seconds after the first finish volume";
  // Mode 1: the passenger's ending scene first, the results six game seconds on.
  ASSERT_TRUE(controller().Endscene);
  EXPECT_TRUE(controller().Endscene->activeSelf());
  EXPECT_FALSE(controller().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(controller().level_fail->activeSelf());
  run(6.1);
  EXPECT_TRUE(controller().LevelCompleteCanvas->activeSelf());
  EXPECT_FALSE(controller().Endscene->activeSelf());
  EXPECT_FALSE(controller().level_fail->activeSelf());
}

// The passenger's ending looks at what it is about: the taxi and the
// passenger stand well inside the picture, neither too close to the camera,
// from the first frame of the scene to its last.
TEST_F(FinishLine, TheEndingShotFramesTheTaxiAndThePassenger) {
  drive(1, 2);
  handler().onTriggerEnter(taggedVolume("Levelcomplete"));
  run(4.1);  // the ending comes four seconds after the finish volume
  ASSERT_TRUE(controller().Endscene && controller().Endscene->activeSelf());
  engine::Transform& camera = named("EndingCamera").transform();
  engine::Transform& taxi = named("EndingTaxi").transform();
  engine::Transform& kerb = named("PickUpSpot").transform();
  const float tanHalf = std::tan(glm::radians(30.0f));  // the 60 degree view, upright
  for (int frame = 0; frame < 330; frame += 30) {
    for (const auto& [what, point] : {std::pair{"taxi", taxi.position() + glm::vec3(0, 0.7f, 0)},
                                      std::pair{"passenger", kerb.position() + glm::vec3(0, 1.0f, 0)}}) {
      const glm::vec3 seen = glm::inverse(camera.rotation()) * (point - camera.position());
      ASSERT_GT(seen.z, 4.0f) << what << " at frame " << frame << ": in front, not at the lens";
      // Inside the middle 70% of a 16:9 picture.
      EXPECT_LT(std::abs(seen.x / seen.z), 0.7f * tanHalf * 16.0f / 9.0f) << what << " at frame " << frame;
      EXPECT_LT(std::abs(seen.y / seen.z), 0.7f * tanHalf) << what << " at frame " << frame;
    }
    frames(30);
  }
}

TEST_F(FinishLine, LeavingALowGravityZoneCompletesSixRealSecondsLaterWithTheEngineOff) {
  drive(1, 1);
  engine::GameObject& zone = named("Gravity5");
  auto& effects = *zone.getComponent<GravitycameraHandler>();
  Motor& motor = *handler().gs;
  auto& lift = *car()->getComponent<engine::ConstantForce>();
  handler().onTriggerEnter(*zone.getComponent<engine::Collider>());
  EXPECT_FALSE(motor.ignition);
  EXPECT_TRUE(lift.enabled());
  EXPECT_TRUE(effects.gravitycamera->activeSelf());
  run(1);
  handler().onTriggerExit(*zone.getComponent<engine::Collider>());
  EXPECT_FALSE(lift.enabled());
  EXPECT_TRUE(effects.Endparticles->activeSelf());
  time().setTimeScale(0.00001);  // real seconds, whatever the time scale
  run(5.95);
  EXPECT_FALSE(controller().level_complete_or_fail_event);
  EXPECT_FALSE(motor.ignition);
  run(0.15);
  EXPECT_TRUE(completionShown());
  EXPECT_FALSE(motor.ignition);
}

TEST_F(FinishLine, TheFinishLineSkidsTheCarForOneRealSecond) {
  drive(0, 1);
  handler().onTriggerEnter(taggedVolume("FinishTrigger"));
  frames(2);
  auto& input = *VehicleMenu::VM->gameObject().getComponent<vehicle::OnScreenInput>();
  EXPECT_TRUE(handler().turn);
  EXPECT_EQ(input.steering, -1.0f);
  EXPECT_EQ(input.ebrake, 1.0f);
  // With the two frames before it, this comes to slightly more than one second since the trigger.
  run(1.0);
  EXPECT_FALSE(handler().turn);
}

TEST_F(FinishLine, TheDoorOpensAndTheColourGateRepaintsOnce) {
  drive(0, 2);
  engine::GameObject& door = named("Door5");
  const float closedY = door.transform().position().y;
  // The trigger volume and the door it moves are separate objects whose names differ only in the
  // case of the first letter.
  handler().onTriggerEnter(volume("door5"));
  EXPECT_TRUE(door.getComponent<engine::Animation>()->enabled());
  run(1);
  EXPECT_NEAR(door.transform().position().y, closedY + 7.0f, 0.01f) << "slid up out of the way";

  auto& paint = *controller().CarMaterials.at(0);
  handler().onTriggerEnter(volume("ColorChange3"));
  EXPECT_TRUE(handler().once);
  // A marker colour set by hand after the first gate, so that a repaint by the second would show.
  paint.color = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  handler().onTriggerEnter(volume("ColorChange3"));
  EXPECT_EQ(paint.color, engine::Color(0.1f, 0.2f, 0.3f, 1.0f)) << "the second gate leaves the paint alone";
}

TEST_F(FinishLine, TheTutorialMarkerFreezesTheGameUntilItIsClosed) {
  drive(0, 1);
  engine::GameObject& marker = named("tutorial0");
  handler().onTriggerEnter(*marker.getComponent<engine::Collider>());
  EXPECT_TRUE(controller().tutorialimage->activeSelf());
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_FLOAT_EQ(time().timeScale(), 0.00001f);
  controller().TutorialOFF();
  EXPECT_FLOAT_EQ(time().timeScale(), 1.0f);
}

TEST_F(FinishLine, AStuntZoneSlowsTimeThenRampsBackByRealFrameTime) {
  drive(0, 1);
  handler().onTriggerEnter(taggedVolume("Stunt"));
  EXPECT_FLOAT_EQ(time().timeScale(), 0.6f);
  EXPECT_TRUE(controller().mainCamera_Air->activeSelf());
  // The slow motion still holds at 1.15 seconds, and the air camera must be off by 1.25.
  run(1.15);
  EXPECT_FLOAT_EQ(time().timeScale(), 0.6f);
  run(0.1);
  EXPECT_FALSE(controller().mainCamera_Air->activeSelf());
  // Going from 0.6 to 1.0 at 0.5 per real second takes 0.8 seconds.
  run(0.8);  // 0.4 to make up at half the real frame time each frame
  EXPECT_GE(time().timeScale(), 1.0f);
  // At 60 frames a second one raise is 0.5 / 60, about 0.0083, so the scale may pass 1 by at most
  // that much.
  EXPECT_LE(time().timeScale(), 1.0f + 0.5f / 60.0f + 1e-4f) << "the last raise is not trimmed";
}

}  // namespace
}  // namespace track_tests
