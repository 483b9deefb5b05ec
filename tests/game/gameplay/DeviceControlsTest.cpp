// Controls that fit the device in hand, through the real gameplay scene: the
// touch pedals show to a finger and hide for keys and pads, the tutorial
// shows the controls of the device used last, and the list of keys (F1)
// stops the clock while it is on screen.

#include <gtest/gtest.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeysList.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle_kit/OnScreenInput.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace {

using engine::InputDevice;

/// An object of the HUD by name, shown or not.
engine::GameObject* findUnder(engine::Transform& t, std::string_view name) {
  if (t.gameObject().name() == name) return &t.gameObject();
  for (engine::Transform* child : t.children()) {
    if (engine::GameObject* found = findUnder(*child, name)) return found;
  }
  return nullptr;
}

class DeviceControls : public testing_support::EngineFixture {
protected:
  DeviceControls() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
    scenes::startInLevel(engine(), 1, 2, 0);  // no opening
    run(1.1);
    controller().SkipButton_NosDuialgue();
    run(4.9);  // the countdown is over: the driving controls are up and the clock runs
  }
  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  engine::Input& input() { return engine().service<engine::Input>(); }
  engine::KeysList& keysList() { return engine().service<engine::KeysList>(); }
  engine::GameObject* hud(std::string_view name) { return findUnder(engine().find("GameplayCanvas")->transform(), name); }
  bool shown(const char* name) {
    engine::GameObject* go = hud(name);
    EXPECT_NE(go, nullptr) << name;
    return go && go->activeInHierarchy();
  }
  void use(InputDevice device) {
    switch (device) {
      case InputDevice::Keys: input().pressKey(engine::Key::Up); break;
      case InputDevice::Pad: input().noteDevice(InputDevice::Pad); break;
      case InputDevice::Touch: input().beginTouch(1, {5, 5}); break;
    }
    frames(2);
    input().releaseKey(engine::Key::Up);
    input().endTouch(1);
    frames(2);
  }
};

TEST_F(DeviceControls, TouchPedalsHideAfterAKeyPressAndShowAfterATouch) {
  ASSERT_TRUE(controller().controls->activeInHierarchy()) << "the countdown showed the driving controls";
  EXPECT_FALSE(shown("TouchPads")) << "nobody has touched the screen yet";
  EXPECT_TRUE(shown("Dashboard")) << "the speed and gauges stay for every device";
  use(InputDevice::Touch);
  EXPECT_TRUE(shown("TouchPads"));
  EXPECT_TRUE(shown("Gas"));
  use(InputDevice::Keys);
  EXPECT_FALSE(shown("TouchPads"));
  use(InputDevice::Touch);
  use(InputDevice::Pad);
  EXPECT_FALSE(shown("TouchPads"));
  EXPECT_TRUE(shown("Dashboard"));
}

TEST_F(DeviceControls, AFingerOnAHiddenPedalShowsItAndThenDrives) {
  engine::GameObject* gas = hud("Gas");
  ASSERT_NE(gas, nullptr);
  ASSERT_FALSE(gas->activeInHierarchy());
  // The centre of the gas pedal, on a screen the size of the canvas.
  const engine::Device& device = engine().device();
  const glm::vec2 screen(static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight()));
  input().beginTouch(3, {screen.x - 110.0f * screen.x / 1280.0f, 120.0f * screen.y / 720.0f});
  frames(3);
  EXPECT_TRUE(gas->activeInHierarchy());
  auto* vehicleInput = engine().find("VehicleSpawner")->getComponent<vehicle::OnScreenInput>();
  ASSERT_NE(vehicleInput, nullptr);
  EXPECT_EQ(vehicleInput->throttle, 1.0f) << "the finger resting on the pedal holds it";
  input().endTouch(3);
}

TEST_F(DeviceControls, TheTutorialShowsTheControlsOfTheDeviceUsedLast) {
  const struct {
    InputDevice device;
    const char* view;
  } cases[] = {{InputDevice::Keys, "TutorialKeys"}, {InputDevice::Pad, "TutorialPad"}, {InputDevice::Touch, "TutorialTouch"}};
  for (const auto& c : cases) {
    use(c.device);
    controller().tutorialimage->setActive(true);  // as a tutorial zone shows it
    frames(1);
    for (const auto& other : cases) EXPECT_EQ(shown(other.view), other.view == c.view) << c.view << " / " << other.view;
    controller().TutorialOFF();
  }
  // Picking up another device while it is open changes it at once.
  controller().tutorialimage->setActive(true);
  use(InputDevice::Keys);
  EXPECT_TRUE(shown("TutorialKeys"));
  EXPECT_FALSE(shown("TutorialTouch"));
  engine::GameObject* keysBody = engine().find("TutorialKeysBody");
  ASSERT_NE(keysBody, nullptr) << "shown, so found";
  EXPECT_NE(keysBody->getComponent<engine::Text>()->text.find("F1"), std::string::npos) << "the key list is named";
}

TEST_F(DeviceControls, TheKeysListStopsTheClockWhileItShows) {
  ASSERT_TRUE(controller().IsGameStarted);
  const float before = controller().totalTime;
  run(1);
  ASSERT_LT(controller().totalTime, before - 0.9f) << "the clock runs";

  keysList().setShown(true);
  const float shownAt = controller().totalTime;
  run(5);
  // The frame that shows it has already begun at full speed: one frame passes.
  EXPECT_NEAR(controller().totalTime, shownAt, 1.5f / 60.0f) << "no time passes while the player reads the list";
  keysList().setShown(false);
  run(1);
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_LT(controller().totalTime, shownAt - 0.9f) << "and it runs again when the list closes";
}

TEST_F(DeviceControls, ClosingTheKeysListGivesBackTheTimeScaleItFound) {
  // Slow motion of a stunt comes back as it was.
  engine().time().setTimeScale(0.6);
  keysList().setShown(true);
  frames(2);
  EXPECT_LT(engine().time().timeScale(), 0.001f);
  keysList().setShown(false);
  frames(2);
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.6f);

  // A dialog that froze the game behind the list keeps it frozen after it.
  engine().time().setTimeScale(1);
  keysList().setShown(true);
  frames(2);
  controller().tutorialimage->setActive(true);  // as a tutorial zone shows it
  engine().time().setTimeScale(GameConstant::kFrozenTimeScale);
  frames(2);
  keysList().setShown(false);
  run(1);
  EXPECT_LT(engine().time().timeScale(), 0.001f) << "the tutorial is still up";
  controller().TutorialOFF();
  EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.0f);
}

}  // namespace
