// The nitrous boost of the player's vehicle in the real gameplay scene: the
// burn and the refills from the charges, the boost's edges (sounds, the wide
// view, the boost effect), what stops a boost, and the damage smoke.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/Motor.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

using engine::Key;

/// A clip short enough that every play shows as a start of the one-shot voice.
std::shared_ptr<const engine::AudioClip> blip(const std::string& name) {
  // 0.05 seconds is three frames at 60 a second.
  return std::make_shared<const engine::AudioClip>(engine::AudioClip{name, 0.05f, {}});
}

// Loads the gameplay scene with a held car and short test sounds in place of the boost's own.
// Tests set the gauge, the charges or the keys, then use watch() to record what a stretch of
// frames showed.
class MotorTest : public testing_support::EngineFixture {
protected:
  MotorTest() {
    // The game's statics outlive a single test, so they are reset here before anything is loaded
    // and again in the destructor.
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    GameConstant::selectedMode = 1;
    // The mode, level and vehicle state must be set before the gameplay scene loads, as that is
    // when the run is set up.
    store().setInt("Selected_level", 2);  // no cutscene: the car is there after a second
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kGameplay);
    run(1.5);
    car = VehicleMenu::VM->spawnedVehicle();
    motor = car->getComponentInChildren<Motor>();
    vehicle = car->getComponent<vehicle::VehicleRoot>();
    // Held still, so nothing but the boost rules decides when it boosts.
    car->getComponent<engine::Rigidbody>()->setKinematic(true);
    gph().controls->setActive(true);  // the driving controls read the keys
    motor->boostStart = blip("boost_start");
    motor->boostEnd = blip("boost_end");
    motor->boostBurnRate = 0.5f;  // a gauge of 1 lasts 0.4 s
    // The edge sounds play on this child source, so its clip's name tells which of the two
    // started.
    voice = car->transform().find("BoostSound")->find("BoostSound One-shot")->gameObject().getComponent<engine::AudioSource>();
    camera = gph().mainCamera->getComponent<engine::Camera>();
  }
  ~MotorTest() override { GameConstant::resetStatics(); }

  static GamePlayScript_Handler& gph() { return *GamePlayScript_Handler::gph; }
  engine::Input& input() { return engine().service<engine::Input>(); }

  /// What a stretch of frames showed: the edge sounds played, the view's
  /// tweens started, the counter texts seen and the widest view.
  struct Watch {
    std::vector<std::string> sounds;
    // Counts starts among all the scene's tweens, not just the camera's.
    int viewTweens = 0;
    std::vector<std::string> counters;
    float widest = 0.0f;
    bool effectSeen = false;
  };
  // Takes its starting values before the first frame, so a sound already playing, a tween already
  // running or a counter text already shown is not reported as new.
  Watch watch(double seconds) {
    Watch w;
    bool wasPlaying = voice->isPlaying();
    std::size_t tweens = tween::TweenSystem::of(scene()).runningCount();
    std::string counter = gph().boostText->text;
    // The frame count is cut to a whole number: 0.1 seconds is six frames.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      frames(1);
      // Only a change from silent to playing counts, so a second sound begun while the first still
      // plays would be missed.
      if (voice->isPlaying() && !wasPlaying) w.sounds.push_back(voice->clip->name);
      wasPlaying = voice->isPlaying();
      const std::size_t now = tween::TweenSystem::of(scene()).runningCount();
      // Only rises count. A tween that ends in the same frame as another starts cancels it out.
      if (now > tweens) w.viewTweens += static_cast<int>(now - tweens);
      tweens = now;
      // Stores the new text as the one to compare with and records it in the same step, so each
      // change is listed once.
      if (gph().boostText->text != counter) w.counters.push_back(counter = gph().boostText->text);
      w.widest = std::max(w.widest, camera->fieldOfView);
      w.effectSeen = w.effectSeen || gph().boostEffect->activeSelf();
    }
    return w;
  }

  // All five are borrowed from the loaded scene and found in the constructor; none is owned here.
  engine::GameObject* car = nullptr;
  Motor* motor = nullptr;
  vehicle::VehicleRoot* vehicle = nullptr;
  engine::AudioSource* voice = nullptr;
  engine::Camera* camera = nullptr;
};

TEST_F(MotorTest, HeldThroughThreeGaugesOneBoostThenTheViewNarrowsBack) {
  GameConstant::nosCount = 3;
  input().pressKey(Key::Shift);
  // The gauge the car starts with lasts 0.4 seconds, then the counter goes from 3 to 2 and from 2
  // to 1 for two refills. That is dry after about 1.2 seconds, and the rest of the two seconds
  // shows that nothing starts again.
  const Watch held = watch(2.0);  // three gauges of 0.4 s, then dry
  EXPECT_EQ(held.counters, (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(GameConstant::nosCount, 1) << "the last charge on the counter is never burnt";
  EXPECT_EQ(motor->boost, 0.0f);
  EXPECT_FALSE(motor->boosting);
  // One start and one end over all three gauges: a refill must not count as a new boost.
  EXPECT_EQ(held.sounds, (std::vector<std::string>{"boost_start", "boost_end"})) << "no gap at a refill";
  EXPECT_EQ(held.viewTweens, 2) << "widened once, narrowed once";
  EXPECT_GT(held.widest, 75.0f);
  EXPECT_TRUE(held.effectSeen);
  EXPECT_FALSE(gph().boostEffect->activeSelf());

  // The key is still down. The time lets the view finish narrowing to 60.
  const Watch after = watch(3.5);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.01f);
  EXPECT_TRUE(after.sounds.empty());
  EXPECT_EQ(after.viewTweens, 0) << "the held button on an empty gauge changes nothing";
}

TEST_F(MotorTest, WhileBoostingTheThrottleIsOpenTheFlamesBurnAndTheLoopPlays) {
  input().pressKey(Key::Shift);
  // Six frames are 0.1 seconds, well inside the 0.4 that the gauge lasts.
  frames(6);
  ASSERT_TRUE(motor->boosting);
  EXPECT_EQ(vehicle->throttleInput, 1.0f) << "no throttle pedal held";
  EXPECT_TRUE(motor->boostLoopSnd->isPlaying());
  for (const auto& flame : motor->boostParticles) EXPECT_TRUE(flame->isPlaying());
  EXPECT_TRUE(gph().boostEffect->activeSelf());
  input().releaseKey(Key::Shift);
  frames(6);
  EXPECT_FALSE(motor->boostLoopSnd->isPlaying());
  for (const auto& flame : motor->boostParticles) EXPECT_FALSE(flame->isPlaying());
}

TEST_F(MotorTest, ReleasingMidBoostEndsItAndPressingAgainStartsANewOne) {
  // A fiftieth of the fixture's burn rate, so the gauge cannot run dry and every end seen here
  // comes from the released key.
  motor->boostBurnRate = 0.01f;
  input().pressKey(Key::Shift);
  const Watch first = watch(0.5);
  ASSERT_TRUE(motor->boosting);

  input().releaseKey(Key::Shift);
  const Watch released = watch(0.1);
  EXPECT_FALSE(motor->boosting);
  EXPECT_EQ(released.sounds, std::vector<std::string>{"boost_end"});
  EXPECT_EQ(released.viewTweens, 1) << "back toward 60";
  EXPECT_FALSE(gph().boostEffect->activeSelf());
  const float left = motor->boost;
  EXPECT_LT(left, 1.0f);
  frames(10);
  // Compared with the gauge after the boost had ended, so it would catch any burn in the ten idle
  // frames.
  EXPECT_FLOAT_EQ(motor->boost, left) << "no burn while off";

  input().pressKey(Key::Shift);
  const Watch again = watch(0.1);
  EXPECT_TRUE(motor->boosting);
  EXPECT_EQ(again.sounds, std::vector<std::string>{"boost_start"});
  EXPECT_EQ(again.viewTweens, 1) << "wide again";
  EXPECT_EQ(first.sounds, std::vector<std::string>{"boost_start"});
}

// Each row sets the charges, the capacity and the gauge, adds a pickup and lets three frames
// settle it. No key is held, so nothing burns. With 0.5 in the gauge and 0.7 added, a capacity of
// 1 cuts the sum to 1.0, while a capacity of 3 keeps 1.2.
TEST_F(MotorTest, AnEmptyGaugeRefillsToOneOnlyFromTheSecondCharge) {
  struct Case {
    int charges;
    float gauge, maxBoost, added;
    float gaugeAfter;
    int chargesAfter;
  };
  const Case cases[] = {
      {0, 0.0f, 1.0f, 0.0f, 0.0f, 0},  // nothing to refill from
      {1, 0.0f, 1.0f, 0.0f, 0.0f, 1},  // the one on the counter is the gauge's own
      {2, 0.0f, 1.0f, 0.0f, 1.0f, 1},
      {3, 0.0f, 3.0f, 0.0f, 1.0f, 2},  // a refill is one gauge, not the capacity
      {0, 0.5f, 1.0f, 0.7f, 1.0f, 0},  // a pickup past the capacity is cut back
      {0, 0.5f, 3.0f, 0.7f, 1.2f, 0},
  };
  for (const Case& c : cases) {
    GameConstant::nosCount = c.charges;
    motor->maxBoost = c.maxBoost;
    motor->boost = c.gauge;
    VehicleMenu::VM->AddBoost(c.added);
    frames(3);
    EXPECT_FLOAT_EQ(motor->boost, c.gaugeAfter) << c.charges << " charges, gauge " << c.gauge << " of " << c.maxBoost;
    EXPECT_EQ(GameConstant::nosCount, c.chargesAfter) << c.charges << " charges";
    // The text is compared only where a charge was spent: the test writes the count directly,
    // which does not itself update the label.
    if (c.chargesAfter != c.charges) {
      EXPECT_EQ(gph().boostText->text, std::to_string(c.chargesAfter));
    }
  }
}

// Holds the boost key under one blocking condition at a time and checks that there is no boost,
// forced throttle, burn, sound or wider view.
TEST_F(MotorTest, CrashIgnitionOffOrNoHealthNeverBoost) {
  struct Case {
    const char* name;
    bool crash;
    bool ignition;
    float health;
  };
  const Case cases[] = {{"crashing", true, true, 1.0f}, {"ignition off", false, false, 1.0f}, {"health 0", false, true, 0.0f}};
  for (const Case& c : cases) {
    // A full gauge each time, so an empty one can never be the reason for not boosting.
    motor->boost = 1.0f;
    motor->ignition = c.ignition;
    motor->health = c.health;
    if (c.crash) {
      // Into a wall at 15 m/s.
      engine::GameObject& wall = object("Wall");
      wall.addComponent<engine::BoxCollider>().setSize({20, 4, 1});
      // The wall's centre is 6 metres ahead, at most 0.4 seconds away at 15 m/s, so the hit falls
      // within the half second run below.
      wall.transform().setPosition(car->transform().position() + car->transform().forward() * 6.0f);
      // The fixture holds the body kinematic; it has to be freed for the speed and the collision
      // to act on it.
      car->getComponent<engine::Rigidbody>()->setKinematic(false);
      car->getComponent<engine::Rigidbody>()->setVelocity(car->transform().forward() * 15.0f);
      run(0.5);
      ASSERT_TRUE(vehicle->crashing());
    }
    input().pressKey(Key::Shift);
    const Watch held = watch(0.3);
    EXPECT_FALSE(motor->boosting) << c.name;
    EXPECT_EQ(vehicle->throttleInput, 0.0f) << c.name << ": the throttle is not forced";
    EXPECT_FLOAT_EQ(motor->boost, 1.0f) << c.name;
    EXPECT_TRUE(held.sounds.empty()) << c.name;
    // Exactly 60, because the view must not have begun to widen at all.
    EXPECT_EQ(held.widest, 60.0f) << c.name;
    input().releaseKey(Key::Shift);
    // Puts back what the row changed, so that the next row is blocked by its own condition alone.
    motor->ignition = true;
    motor->health = 1.0f;
  }
  // The crash over, the held button boosts again.
  motor->boostBurnRate = 0.01f;
  input().pressKey(Key::Shift);
  // Long enough for the crash to end, with the burn rate low enough that the gauge outlasts it.
  run(1.5);
  EXPECT_FALSE(vehicle->crashing());
  EXPECT_TRUE(motor->boosting);
}

TEST_F(MotorTest, HealthIsClampedAndADamagedEngineSmokesByItsDamage) {
  engine::ParticleSystem& smoke = *motor->smoke;
  const float full = 30.0f;  // the vehicle's smoke rate
  struct Case {
    float health, clamped, rate;
  };
  // Smoke does not simply follow the damage: at health 0.8 there is none, though a fifth is lost.
  // At 0.5 the rate is half of 30, so 15, and at -1, clamped to 0, it is the full 30.
  const Case cases[] = {{1.5f, 1.0f, 0.0f}, {0.8f, 0.8f, 0.0f}, {0.5f, 0.5f, 0.5f * full}, {-1.0f, 0.0f, full}};
  for (const Case& c : cases) {
    motor->health = c.health;
    frames(3);
    EXPECT_FLOAT_EQ(motor->health, c.clamped) << c.health;
    EXPECT_NEAR(smoke.emissionRate, c.rate, 1e-4f) << c.health;
  }
  // Checked after the last row, where the health is 0 and the smoke is at its full rate.
  EXPECT_TRUE(smoke.isPlaying());
}

}  // namespace
