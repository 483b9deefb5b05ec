// SDL events into the engine's input model: keys, pads, the mouse as a
// finger, presses on UI widgets, and the window commands.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/InputMapper.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

using engine::Key;
using Command = desktop::InputMapper::Command;

// Builds SDL events by hand, passes them to an InputMapper and checks what the engine's Input, the
// UI widgets and the returned commands show afterwards. Key, button and touch presses show up as
// soon as handle returns, while tilt and mouse movement are checked after beginFrame has run with
// a time step. The small builders fill in the event fields a test needs, and the fixtures supply
// the engine, a mapper and, for the UI tests, a canvas with a button and a slider. Frames are
// advanced by hand between steps, because touch phases and pressed or released flags last for a
// frame.
SDL_Event key(Uint32 type, SDL_Scancode s, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = s;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}
SDL_Event down(SDL_Scancode s) { return key(SDL_KEYDOWN, s); }
SDL_Event up(SDL_Scancode s) { return key(SDL_KEYUP, s); }

// Unless a test passes another id, button and axis events both come from joystick 0, so they count
// as one pad.
SDL_Event pad(Uint32 type, SDL_GameControllerButton b, SDL_JoystickID which = 0) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = which;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}
SDL_Event axis(SDL_GameControllerAxis a, float value, SDL_JoystickID which = 0) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = which;
  e.caxis.axis = static_cast<Uint8>(a);
  // Scales -1..1 to SDL's signed 16-bit range: 0.8 becomes 26214 and -1 becomes -32767. A value
  // outside -1..1 would not fit the cast.
  e.caxis.value = static_cast<Sint16>(std::lround(value * 32767.0f));
  return e;
}
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  // SDL_Event is a union, and motion and button events lay out their coordinates differently, so x
  // and y must go into the member that matches the type.
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
// Window events share one type, and window.event tells them apart.
SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

class InputMapping : public testing_support::EngineFixture {
protected:
  // The engine's own Input service, which is also the one the mapper writes to, so a test sees the
  // mapper's effect without asking the mapper.
  engine::Input& input() { return engine().service<engine::Input>(); }
  desktop::InputMapper mapper{engine()};
  void feed(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& e : events) mapper.handle(e);
  }
};

// One row of the table below: the events are handled in order within a single frame, then expect
// looks at the resulting Input once.
struct Case {
  std::string name;
  std::vector<SDL_Event> events;
  std::function<bool(const engine::Input&)> expect;
};

// Several physical inputs can hold the same control, and it is released when the last of them lets
// go: with Up and W both down, releasing W leaves Throttle held. No frame passes between the
// events and the check, so the getButtonDown and getButtonUp flags are still set when expect runs.
TEST_F(InputMapping, EventsReachTheGameControlsAsButtonsAndKeys) {
  // The trigger rows pin a gap between pressing and releasing: 0.8 presses, easing to 0.2 still
  // holds, and 0.05 lets go. The stick row jumps from -0.9 to 0.9 with no centred event between,
  // so that one event has to release Left as well as press Right.
  const std::vector<Case> cases = {
      {"W is throttle", {down(SDL_SCANCODE_W)},
       [](const engine::Input& in) { return in.getButton("Throttle") && in.getKey(Key::W) && in.getKey(Key::Up); }},
      {"Up stays held while W lets go", {down(SDL_SCANCODE_UP), down(SDL_SCANCODE_W), up(SDL_SCANCODE_W)},
       [](const engine::Input& in) { return in.getButton("Throttle") && in.getKey(Key::Up) && !in.getKey(Key::W); }},
      {"both let go", {down(SDL_SCANCODE_UP), down(SDL_SCANCODE_W), up(SDL_SCANCODE_W), up(SDL_SCANCODE_UP)},
       [](const engine::Input& in) { return !in.getButton("Throttle") && !in.getKey(Key::Up) && in.getButtonUp("Throttle"); }},
      {"S and Down brake", {down(SDL_SCANCODE_S)}, [](const engine::Input& in) { return in.getButton("Brake") && in.getKey(Key::Down); }},
      {"A and D steer", {down(SDL_SCANCODE_A), down(SDL_SCANCODE_RIGHT)},
       [](const engine::Input& in) { return in.getButton("Left") && in.getButton("Right"); }},
      {"Space is the hand-brake", {down(SDL_SCANCODE_SPACE)}, [](const engine::Input& in) { return in.getButton("Handbrake"); }},
      {"Shift boosts", {down(SDL_SCANCODE_LSHIFT)}, [](const engine::Input& in) { return in.getButtonDown("Boost") && in.getKey(Key::Shift); }},
      {"R resets the rotation", {down(SDL_SCANCODE_R)}, [](const engine::Input& in) { return in.getButtonDown("Reset Rotation"); }},
      {"Escape is the back key", {down(SDL_SCANCODE_ESCAPE)}, [](const engine::Input& in) { return in.backKeyDown() && in.getKey(Key::Escape); }},
      {"a key repeat is no new press", {down(SDL_SCANCODE_ESCAPE), up(SDL_SCANCODE_ESCAPE), key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, KMOD_NONE, true)},
       [](const engine::Input& in) { return !in.getKey(Key::Escape); }},
      {"other keys are plain keys", {down(SDL_SCANCODE_7), down(SDL_SCANCODE_F5)},
       [](const engine::Input& in) { return in.getKey(Key::Digit7) && in.getKey(Key::F5) && !in.getButton("Throttle"); }},
      {"pad A boosts", {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A)}, [](const engine::Input& in) { return in.getButton("Boost"); }},
      {"pad B is the back key", {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)}, [](const engine::Input& in) { return in.backKeyDown(); }},
      {"pad Y resets the rotation", {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y)},
       [](const engine::Input& in) { return in.getButton("Reset Rotation") && in.getKey(Key::R); }},
      {"pad and key hold boost together", {pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), down(SDL_SCANCODE_LSHIFT),
                                            pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A)},
       [](const engine::Input& in) { return in.getButton("Boost"); }},
      {"right trigger is throttle", {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f)}, [](const engine::Input& in) { return in.getButton("Throttle"); }},
      {"a trigger eased off a little still holds", {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.2f)},
       [](const engine::Input& in) { return in.getButton("Throttle"); }},
      {"a trigger let go releases", {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.8f), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.05f)},
       [](const engine::Input& in) { return !in.getButton("Throttle"); }},
      {"left stick steers", {axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f)},
       [](const engine::Input& in) { return in.getButton("Left") && !in.getButton("Right"); }},
      {"stick across to the other side", {axis(SDL_CONTROLLER_AXIS_LEFTX, -0.9f), axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f)},
       [](const engine::Input& in) { return !in.getButton("Left") && in.getButton("Right"); }},
      {"losing the focus lets go of everything", {down(SDL_SCANCODE_W), pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
                                                   windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)},
       [](const engine::Input& in) { return !in.getButton("Throttle") && !in.getButton("Boost") && !in.getKey(Key::W); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new mapper for each case, so no key, trigger or stick position remembered from the
    // previous case can affect this one. The Input belongs to the engine and is shared by the
    // cases, which is why it is cleared separately below.
    desktop::InputMapper fresh(engine());
    for (const SDL_Event& e : c.events) fresh.handle(e);
    EXPECT_TRUE(c.expect(input())) << c.name;
    // Let go of everything and clear the frame's flags before the next case.
    input().releaseAll();
    frames(1);
  }
}

// handle reports window actions through its return value and leaves the caller to carry them out.
// Return gives a command only with Alt held; alone it yields None.
TEST_F(InputMapping, WindowKeysComeBackAsCommands) {
  EXPECT_EQ(mapper.handle(down(SDL_SCANCODE_F11)), Command::ToggleFullscreen);
  EXPECT_EQ(mapper.handle(key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT)), Command::ToggleFullscreen);
  EXPECT_EQ(mapper.handle(down(SDL_SCANCODE_F1)), Command::ToggleKeysOverlay);
  EXPECT_EQ(mapper.handle(down(SDL_SCANCODE_RETURN)), Command::None);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(mapper.handle(quit), Command::Quit);
}

// handle only notes which tilt key is down; beginFrame moves the tilt towards its target at a
// limited speed, so the time passed to it decides how far the tilt gets.
TEST_F(InputMapping, QAndETiltTheDeviceTowardsTheirSide) {
  mapper.handle(down(SDL_SCANCODE_E));
  mapper.beginFrame(1.0f);  // long enough to reach the full tilt
  // Acceleration is in units of gravity, so a device tilted by some angle shows the sine of that
  // angle on x. The factor turns degrees into radians.
  const float full = std::sin(desktop::InputMapper::kKeyTiltDegrees * 3.14159265f / 180.0f);
  EXPECT_NEAR(input().acceleration().x, full, 1e-4f);
  EXPECT_LT(input().acceleration().z, -0.8f);
  mapper.handle(up(SDL_SCANCODE_E));
  // E is released first, so Q alone sets the target, now on the opposite side.
  mapper.handle(down(SDL_SCANCODE_Q));
  // The swing from +full to -full starts here. After 0.1 s it must have begun but not yet crossed
  // level, so x is still between 0 and full; the 1 s step further down finishes it.
  mapper.beginFrame(0.1f);  // part of the way back
  EXPECT_GT(input().acceleration().x, 0.0f);
  EXPECT_LT(input().acceleration().x, full);
  mapper.beginFrame(1.0f);
  EXPECT_NEAR(input().acceleration().x, -full, 1e-4f);
}

// Half a push gives half of kPadTiltDegrees, with the sine taken after the scaling. A single 1/60
// s frame is enough to get there, unlike the gradual tilt of the keys.
TEST_F(InputMapping, RightStickTiltsInProportion) {
  mapper.handle(axis(desktop::kPadTiltAxis, 0.5f));
  mapper.beginFrame(1.0f / 60.0f);
  EXPECT_NEAR(input().acceleration().x, std::sin(0.5f * desktop::InputMapper::kPadTiltDegrees * 3.14159265f / 180.0f), 2e-3f);
}

TEST_F(InputMapping, TheMouseIsAFingerWithItsMovementPerFrame) {
  // The height is needed to flip y: window y 700 in a 720 high window becomes 20.
  mapper.setScreenSize({1280, 720});
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 700));
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touches()[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(input().touches()[0].position, glm::vec2(100, 20));  // y flipped: origin at the bottom
  // Lets the Began phase pass, so that the moves below are reported as Moved.
  frames(1);

  // Moves within a frame add up into one movement.
  mapper.handle(mouse(SDL_MOUSEMOTION, 110, 700));
  mapper.handle(mouse(SDL_MOUSEMOTION, 130, 690));
  // Movement is handed over here as one sum: x gives 10 + 20 = 30, and y gives 700 - 690 = +10
  // because up is positive after the flip.
  mapper.beginFrame(1.0f / 60.0f);
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touches()[0].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(input().touches()[0].deltaPosition, glm::vec2(30, 10));
  frames(1);

  // The released touch stays listed as Ended for the rest of this frame, so the game can see it
  // let go; the next frame drops it.
  mapper.handle(mouse(SDL_MOUSEBUTTONUP, 130, 690));
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().touches()[0].phase, engine::TouchPhase::Ended);
  frames(1);
  EXPECT_EQ(input().touchCount(), 0);

  // Moving with no button held is no touch.
  mapper.handle(mouse(SDL_MOUSEMOTION, 300, 300));
  // Movement is passed on in beginFrame, so the check for no touch means something only after this
  // call.
  mapper.beginFrame(1.0f / 60.0f);
  EXPECT_EQ(input().touchCount(), 0);
}

// Adds one button and one slider at known places, so that a press can be aimed by its pixel
// coordinates.
class UiPresses : public InputMapping {
protected:
  UiPresses() {
    engine::GameObject& canvas = object("Canvas");
    canvas.addComponent<engine::Canvas>();
    button_ = &widget<engine::Button>(canvas, "Button", {200, 100}, {640, 360});
    // Captures the fixture, so the count follows real onClick calls rather than the state of the
    // button.
    button_->onClick.push_back([this] { ++clicks_; });
    slider_ = &widget<engine::Slider>(canvas, "Slider", {400, 40}, {640, 100});
    mapper.setScreenSize({1280, 720});
  }

  template <class W>
  W& widget(engine::GameObject& canvas, const std::string& name, glm::vec2 size, glm::vec2 centre) {
    engine::GameObject& go = object(name, &canvas);
    auto& rt = go.addComponent<engine::RectTransform>();
    // Anchored to the canvas's bottom left corner, so anchoredPosition is a plain canvas
    // coordinate with y up. The 200 x 100 button centred on (640, 360) covers x 540..740 and y
    // 310..410.
    rt.setAnchors({0, 0});
    rt.sizeDelta = size;
    rt.anchoredPosition = centre;
    go.addComponent<engine::Image>();
    return go.addComponent<W>();
  }

  /// A press and release at window pixels (y down).
  void tap(int x, int y, int releaseX, int releaseY) {
    // No frame runs between the two events, so the click has to be decided while the release is
    // handled.
    mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    mapper.handle(mouse(SDL_MOUSEBUTTONUP, releaseX, releaseY));
  }

  // Plain pointers to components that belong to the engine's objects; the fixture must not delete
  // them.
  engine::Button* button_;
  engine::Slider* slider_;
  int clicks_ = 0;
};

// clicks_ is never reset, so it stays at 1 through the later taps, which shows that none of them
// counted. The first release is 10 pixels away from the press but still inside the button.
TEST_F(UiPresses, AClickIsAPressAndReleaseOnTheSameButton) {
  tap(640, 360, 650, 370);
  EXPECT_EQ(clicks_, 1);
  tap(640, 360, 1000, 100);  // dragged off before letting go
  EXPECT_EQ(clicks_, 1);
  tap(20, 20, 640, 360);  // pressed elsewhere, released on it
  EXPECT_EQ(clicks_, 1);
  button_->interactable = false;
  tap(640, 360, 640, 360);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(UiPresses, ASliderFollowsThePress) {
  // The slider spans x 440..840 at window y 620 (canvas y 100).
  mapper.handle(mouse(SDL_MOUSEBUTTONDOWN, 540, 620));
  // (540 - 440) / 400 = 0.25, set by the press itself before any frame begins.
  EXPECT_NEAR(slider_->value(), 0.25f, 1e-3f);
  mapper.handle(mouse(SDL_MOUSEMOTION, 740, 600));
  // The drag reaches the slider here, giving (740 - 440) / 400 = 0.75.
  mapper.beginFrame(1.0f / 60.0f);
  EXPECT_NEAR(slider_->value(), 0.75f, 1e-3f);
  // The mapper keeps hold of the pressed widget throughout the drag and forgets it on release.
  EXPECT_EQ(mapper.pressed(), slider_);
  mapper.handle(mouse(SDL_MOUSEBUTTONUP, 740, 600));
  EXPECT_EQ(mapper.pressed(), nullptr);
}

}  // namespace

// The device used last, as the game reads it: keys and fingers by
// themselves, a pad's buttons and sticks as the pad (though they arrive as
// keys), and a mouse click leaving it as it was. The pad's Back button opens
// the list of controls, as F1 does.
TEST_F(InputMapping, TheDeviceUsedLastFollowsKeysPadsAndFingersButNotTheMouse) {
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window, not pixels, so this is its centre.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  // The order matters, since one mapper takes all the steps. The mouse press comes right after a
  // pad button, so finding Pad still there shows that the mouse changed nothing.
  const struct {
    const char* what;
    SDL_Event event;
    engine::InputDevice device;
    Command command;
  } steps[] = {
      {"a pad button", pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP), engine::InputDevice::Pad, Command::None},
      {"a mouse press", mouse(SDL_MOUSEBUTTONDOWN, 5, 5), engine::InputDevice::Pad, Command::None},
      {"a key", down(SDL_SCANCODE_W), engine::InputDevice::Keys, Command::None},
      {"a stick pushed", axis(SDL_CONTROLLER_AXIS_LEFTX, 0.9f), engine::InputDevice::Pad, Command::None},
      {"a finger", finger, engine::InputDevice::Touch, Command::None},
      {"F1", down(SDL_SCANCODE_F1), engine::InputDevice::Keys, Command::ToggleKeysOverlay},
      {"the pad's Back", pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), engine::InputDevice::Pad, Command::ToggleKeysOverlay},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(mapper.handle(s.event), s.command) << s.what;
    // Read straight after handle with no beginFrame between, so the device has to change as the
    // event arrives.
    EXPECT_EQ(input().lastDevice(), s.device) << s.what;
  }
}
