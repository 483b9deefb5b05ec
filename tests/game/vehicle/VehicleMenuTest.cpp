// The vehicle spawner in the real gameplay scene: driving aids applied at the
// spawn, chase vehicles, the display and the rotation reset.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/vehicle/Motor.h"
#include "game/vehicle/VehicleDebug.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/AiFollower.h"
#include "platform/vehicle_kit/DrivingAssist.h"
#include "platform/vehicle_kit/FlipControl.h"
#include "platform/vehicle_kit/GearboxTransmission.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

// Puts the real gameplay scene up before each test body runs. The tests reach the spawner through
// VehicleMenu::VM, so they depend on that pointer being set once the gameplay scene has loaded.
class VehicleMenuTest : public testing_support::EngineFixture {
protected:
  VehicleMenuTest() {
    // Statics outlive an engine, so without the reset a test would start from the values the
    // previous one left in the same process.
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    GameConstant::selectedMode = 1;
    // Mode and level go in before either scene loads, so code that reads them while loading
    // already finds them.
    store().setInt("Selected_level", 2);  // no cutscene
    engine().loadSceneNow(scenes::kSplash);
    engine().loadSceneNow(scenes::kGameplay);
  }
  VehicleMenu& vm() { return *VehicleMenu::VM; }
  /// Sets the toggles, lets the spawner read them, and spawns `vehicle`.
  engine::GameObject& spawn(int vehicle, bool autoShift, bool assist, bool stunt) {
    vm().autoShiftToggle->setIsOn(autoShift);
    vm().assistToggle->setIsOn(assist);
    vm().stuntToggle->setIsOn(stunt);
    // The spawner takes the toggles over during a frame. Without this one it would spawn with the
    // choices of the previous call.
    frames(1);
    vm().SpawnVehicle(vehicle);
    // An earlier vehicle stays in the scene when another is spawned, so references from previous
    // calls remain usable until a test destroys the object.
    return *vm().spawnedVehicle();
  }
};

TEST_F(VehicleMenuTest, FlipPowerAndRotationCorrectionAreNeverBothOn) {
  struct Case {
    bool stunt, assist;
    glm::vec3 flip, correction;
  };
  // Flip power needs both stunt and assist. Assist alone gives the correction instead, and without
  // assist both vectors are zero, even in the third row where stunt is on.
  const Case cases[] = {{true, true, {10, 10, -10}, {0, 0, 0}},
                        {false, true, {0, 0, 0}, {5, 1, 10}},
                        {true, false, {0, 0, 0}, {0, 0, 0}},
                        {false, false, {0, 0, 0}, {0, 0, 0}}};
  for (const Case& c : cases) {
    engine::GameObject& car = spawn(0, true, c.assist, c.stunt);
    const auto* flip = car.getComponent<vehicle::FlipControl>();
    EXPECT_EQ(flip->flipPower, c.flip) << c.stunt << c.assist;
    EXPECT_EQ(flip->rotationCorrection, c.correction) << c.stunt << c.assist;
    // These two follow assist alone, while the stunt text follows the stunt toggle alone: in the
    // third row the text is on although the flip power is zero.
    EXPECT_EQ(flip->stopFlip, c.assist);
    EXPECT_EQ(car.getComponent<vehicle::DrivingAssist>()->enabled(), c.assist);
    EXPECT_EQ(vm().stuntText->gameObject().activeSelf(), c.stunt);
  }
}

// With auto shift off, vehicle 2 must keep using the brake as reverse although its transmission is
// not automatic. Vehicle 0 gets the same toggles and must not, which shows that the kind of
// transmission decides.
TEST_F(VehicleMenuTest, ContinuousTransmissionWithoutAutoShiftStillReverses) {
  engine::GameObject& buggy = spawn(2, false, false, false);  // continuously variable
  auto* root = buggy.getComponent<vehicle::VehicleRoot>();
  EXPECT_TRUE(root->brakeIsReverse);
  EXPECT_FALSE(buggy.getComponent<vehicle::Transmission>()->automatic);
  engine::GameObject& hatch = spawn(0, false, false, false);  // gearbox
  EXPECT_FALSE(hatch.getComponent<vehicle::VehicleRoot>()->brakeIsReverse);
  hatch.destroy();

  // Holding the brake backs the buggy up.
  GamePlayScript_Handler::gph->controls->setActive(true);
  // The start position is read after this run, so movement right after the spawn does not count as
  // backing up.
  run(1);
  const float z0 = buggy.transform().position().z;
  // The key is never released, so it stays held for the whole run below. A start at z = 10 would
  // have to end below 8.
  engine().service<engine::Input>().pressKey(engine::Key::Down);
  run(3);
  EXPECT_LT(buggy.transform().position().z, z0 - 2) << "backing up";
}

// Gear indices are shifted against the display: 0 is reverse, 1 is neutral, and from 2 on the text
// shows the index minus one, so index 4 reads "Gear: 3".
TEST_F(VehicleMenuTest, GearTextShowsReverseNeutralAndGears) {
  engine::GameObject& car = spawn(0, false, false, false);
  auto* gearbox = car.getComponent<vehicle::GearboxTransmission>();
  const std::pair<int, const char*> cases[] = {{0, "Gear: R"}, {1, "Gear: N"}, {2, "Gear: 1"}, {4, "Gear: 3"}};
  for (const auto& [gear, text] : cases) {
    gearbox->setGear(gear);
    frames(1);
    EXPECT_EQ(vm().gearText->text, text);
  }
}

// Both chase methods share one cooldown. The first call spawns, the calls at 0 s and 0.9 s are
// ignored, and the one at 1.1 s spawns again, so an ignored call does not restart the wait.
TEST_F(VehicleMenuTest, ChaseVehiclesWaitForTheCooldown) {
  spawn(0, true, true, false);
  auto chaseCount = [&] { return engine().findObjectsOfType<vehicle::AiFollower>().size(); };
  // Counts are compared with this starting value, so followers already in the scene do not matter.
  const auto before = chaseCount();
  vm().SpawnChaseVehicle();
  vm().SpawnChaseVehicleDamage();
  EXPECT_EQ(chaseCount(), before + 1);
  run(0.9);
  vm().SpawnChaseVehicle();
  EXPECT_EQ(chaseCount(), before + 1);
  run(0.2);
  vm().SpawnChaseVehicleDamage();
  EXPECT_EQ(chaseCount(), before + 2);
}

TEST_F(VehicleMenuTest, DisplayShowsSpeedBoostAndScore) {
  engine::GameObject& car = spawn(0, true, true, true);
  car.getComponent<engine::Rigidbody>()->setVelocity(car.transform().forward() * 20.0f);
  // Half the boost is taken from a full meter, so about 0.5 remains; the tolerance allows for a
  // small change during the frame.
  vm().AddBoost(-0.5f);
  frames(1);
  EXPECT_EQ(vm().speedText->text.substr(vm().speedText->text.size() - 4), " MPH");
  EXPECT_NEAR(vm().boostMeter->fillAmount(), 0.5f, 0.05f);
  EXPECT_EQ(vm().scoreText->text, "Score: 0");
  // The value is rounded to a whole number, then grouped in threes from the right; 999 is too
  // short for a comma.
  EXPECT_EQ(VehicleMenu::formatThousands(1234567.4), "1,234,567");
  EXPECT_EQ(VehicleMenu::formatThousands(999), "999");
}

TEST_F(VehicleMenuTest, ResetLevelsTheCarLiftsItAndStopsIt) {
  // Tipped in the air, clear of the ground, with no driving aids: the
  // ground's push or the air control would turn it in the physics step
  // before the reset, and the reset keeps the yaw it finds.
  engine::GameObject& car = spawn(0, true, false, false);
  run(1);
  car.transform().setPosition(car.transform().position() + glm::vec3(0, 3, 0));
  // Only the yaw of 90 may survive the reset; the pitch of 40 and the roll of 170 must go to about
  // zero.
  car.transform().setEulerAngles({40, 90, 170});
  const glm::vec3 before = car.transform().position();
  car.getComponent<engine::Rigidbody>()->setVelocity({5, 5, 5});
  engine().service<engine::Input>().pressButton("Reset Rotation");
  frames(2);
  const glm::vec3 angles = car.transform().eulerAngles();
  EXPECT_NEAR(angles.y, 90, 1.0f);
  // An angle just under a full turn must count as near zero: 359.5 becomes 360.5, then 0.5, then
  // -0.5. Without the shift by one it would miss zero by 359.5.
  EXPECT_NEAR(std::fmod(angles.x + 1, 360.0f) - 1, 0, 2.0f);
  EXPECT_NEAR(std::fmod(angles.z + 1, 360.0f) - 1, 0, 2.0f);
  EXPECT_GT(car.transform().position().y, before.y + 0.5f);
}

}  // namespace

namespace {

// Converting a double that is not-a-number or out of range to an integer is undefined in C++, so
// these values need handling before the cast. The negative end is the positive one with its sign
// turned, and -1234.6 rounds to the nearest whole number, -1,235.
TEST(VehicleMenuScore, ScoreBeyondTheCounterStillReads) {
  // A score the physics made not-a-number, or one past what a counter holds,
  // reads as 0 or as the counter's end instead of garbage.
  const struct {
    double score;
    const char* text;
  } cases[] = {
      {std::nan(""), "0"},
      {1e30, "9,223,372,036,854,775,807"},
      {-std::numeric_limits<double>::infinity(), "-9,223,372,036,854,775,807"},
      {-1234.6, "-1,235"},
  };
  for (const auto& c : cases) EXPECT_EQ(VehicleMenu::formatThousands(c.score), c.text) << c.score;
}

}  // namespace
