/*
 * Turns SDL events into calls on the engine's Input and into presses of its UI widgets. handle()
 * takes each event as it comes, while beginFrame() feeds the mouse drag and the tilt at most once
 * a frame. Keys, pad buttons and pad axes go through sets of holders, so the engine hears just the
 * first press and the last release. Mouse and fingers share the three pointer methods, which track
 * one pressed widget at a time. setScreenSize() must be up to date before pointer events arrive,
 * because points are flipped and hit-tested with it.
 */
#include "desktop/InputMapper.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>
#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiHitTest.h"

namespace desktop {
namespace {

// Sources that can hold a control or a key, so that W and Up together, or
// a key and a pad, let go only when the last of them lets go.
constexpr int kPadButtonSource = 100000;
// A pad source is base + joystick id * 64 + button, or + axis * 2 + 1 for the positive direction.
// For pad 1, left stick left is 200064 and right is 200065. Plain keys use their scancode, which
// is below 512.
constexpr int kPadAxisSource = 200000;
// A control holds its engine key under a source of its own. With W and Up both down, letting go of
// Up leaves Throttle held by W, and so Key::Up stays held by source 300000.
constexpr int kControlSource = 300000;

/// Below this much travel the right stick counts as centred.
constexpr float kStickDeadZone = 0.15f;
/// An axis holding a control lets go only below this fraction of its threshold.
constexpr float kAxisRelease = 0.7f;

}  // namespace

// Both references are kept, so the engine and its Input must outlive the mapper.
InputMapper::InputMapper(engine::Engine& engine) : engine_(engine), input_(engine.service<engine::Input>()) {}

// Each id in pads_ owns one open handle. The mapper must go before SDL's controller subsystem is
// shut down.
InputMapper::~InputMapper() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

// An entry stays in the map with an empty set after its last release, so finding it is not enough.
bool InputMapper::held(Control c) const {
  auto it = controlHolders_.find(c);
  return it != controlHolders_.end() && !it->second.empty();
}

void InputMapper::holdKey(engine::Key key, int source) {
  auto& holders = keyHolders_[key];
  const bool first = holders.empty();
  holders.insert(source);
  // The key is pressed on the change from no holder to one; further sources just join the set.
  if (first) input_.pressKey(key);
}

void InputMapper::dropKey(engine::Key key, int source) {
  auto it = keyHolders_.find(key);
  // A source that holds nothing is ignored, such as a key-up that arrives after
  // releaseEverything() cleared the sets.
  if (it == keyHolders_.end() || it->second.erase(source) == 0) return;
  if (it->second.empty()) input_.releaseKey(key);
}

void InputMapper::press(Control c, int source) {
  auto& holders = controlHolders_[c];
  const bool first = holders.empty();
  // Goes on just for the first holder. An axis reports many times while it is pushed, and the set
  // swallows the repeats.
  if (!holders.insert(source).second || !first) return;
  const ControlInfo& info = controlInfo(c);
  // Back is one call with no matching release. It fires again once every holder has let go and one
  // presses anew.
  if (c == Control::Back) input_.pressBack();
  if (!info.button.empty()) input_.pressButton(info.button);
  if (info.key) holdKey(*info.key, kControlSource + static_cast<int>(c));
}

void InputMapper::release(Control c, int source) {
  auto it = controlHolders_.find(c);
  // The order matters: erase() removes the source within the test, and only then is the set
  // checked for other holders.
  if (it == controlHolders_.end() || it->second.erase(source) == 0 || !it->second.empty()) return;
  const ControlInfo& info = controlInfo(c);
  if (!info.button.empty()) input_.releaseButton(info.button);
  if (info.key) dropKey(*info.key, kControlSource + static_cast<int>(c));
}

// Updates the mapper's state and the engine, and returns a command only for what the window's
// owner must do itself.
InputMapper::Command InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: return Command::Quit;
    case SDL_WINDOWEVENT:
      // Keys let go while another window has the focus never reach us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseEverything();
      // A pointer that left the window hovers over nothing.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
      return Command::None;
    case SDL_KEYDOWN: {
      // The holder sets would absorb auto-repeat, but the commands below would not: holding F11
      // would keep toggling fullscreen.
      if (e.key.repeat) return Command::None;
      const SDL_Scancode s = e.key.keysym.scancode;
      // One key can act twice, as an engine key under its scancode and through a control. The
      // sources differ, so each hold ends on its own.
      if (auto key = engineKey(s)) holdKey(*key, s);
      for (const KeyBinding& b : kKeyBindings) {
        if (b.scancode == s) press(b.control, s);
      }
      if (s == SDL_SCANCODE_F11) return Command::ToggleFullscreen;
      if (s == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT)) return Command::ToggleFullscreen;
      if (s == SDL_SCANCODE_F1) return Command::ToggleKeysOverlay;
      return Command::None;
    }
    case SDL_TEXTINPUT:
      input_.typeText(e.text.text);
      return Command::None;
    case SDL_KEYUP: {
      const SDL_Scancode s = e.key.keysym.scancode;
      if (auto key = engineKey(s)) dropKey(*key, s);
      for (const KeyBinding& b : kKeyBindings) {
        if (b.scancode == s) release(b.control, s);
      }
      return Command::None;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return Command::None;  // fingers come as their own events
      mouse_ = flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // Overwrites any earlier move of this frame; beginFrame() feeds the last one.
      if (mouseDown_) pendingMove_ = mouse_;
      return Command::None;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return Command::None;
      mouse_ = flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseDown_ = true;
      pendingMove_.reset();
      pointerDown(kMouseFinger, *mouse_);
      return Command::None;
    case SDL_MOUSEBUTTONUP:
      // A release whose press was forgotten, as after a loss of focus, must not end a touch.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) return Command::None;
      mouse_ = flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseDown_ = false;
      // The release point is newer than any waiting move. It is fed as a move first, so that a
      // slider ends exactly where the button was let go.
      pendingMove_.reset();
      pointerMove(kMouseFinger, *mouse_);
      pointerUp(kMouseFinger, *mouse_);
      return Command::None;
    case SDL_FINGERDOWN:
      // SDL gives finger positions as fractions of the window. At 1280 x 720, (0.5, 0.25) becomes
      // (640, 180), and flip() makes it (640, 540).
      pointerDown(fingerFor(e.tfinger.fingerId, true), flip(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y));
      return Command::None;
    case SDL_FINGERMOTION:
      // Finger numbers start at 1, so -1 marks a finger with no known press, and it is skipped.
      if (int f = fingerFor(e.tfinger.fingerId, false); f > 0) pointerMove(f, flip(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y));
      return Command::None;
    case SDL_FINGERUP:
      if (int f = fingerFor(e.tfinger.fingerId, false); f > 0) {
        const glm::vec2 p = flip(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
        pointerMove(f, p);
        pointerUp(f, p);
        fingers_.erase(e.tfinger.fingerId);
      }
      return Command::None;
    case SDL_CONTROLLERDEVICEADDED:
      // Here `which` is a device index, but in the removed event it is an instance id. Pads are
      // stored by instance id so that removal can find them.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        // Opening a pad twice raises SDL's reference count, so the extra handle is closed again.
        if (pads_.count(id)) {
          SDL_GameControllerClose(pad);
        } else {
          pads_[id] = pad;
          spdlog::info("Game controller connected: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
        }
      }
      return Command::None;
    case SDL_CONTROLLERDEVICEREMOVED: {
      const SDL_JoystickID id = e.cdevice.which;
      if (auto it = pads_.find(id); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      // release() ignores sources that hold nothing, so all of the pad's bindings can be dropped
      // without knowing which were down.
      for (const PadButtonBinding& b : kPadButtonBindings) release(b.control, kPadButtonSource + id * 64 + b.button);
      for (const PadAxisBinding& b : kPadAxisBindings) {
        release(b.control, kPadAxisSource + id * 64 + b.axis * 2 + (b.sign > 0 ? 1 : 0));
      }
      padTilt_ = 0.0f;
      return Command::None;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int source = kPadButtonSource + e.cbutton.which * 64 + e.cbutton.button;
      for (const PadButtonBinding& b : kPadButtonBindings) {
        if (b.button != e.cbutton.button) continue;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) {
          press(b.control, source);
        } else {
          release(b.control, source);
        }
      }
      if (e.type != SDL_CONTROLLERBUTTONDOWN) return Command::None;
      // After the presses: they came in as keys, but the pad was used.
      input_.noteDevice(engine::InputDevice::Pad);
      return e.cbutton.button == kPadKeysListButton ? Command::ToggleKeysOverlay : Command::None;
    }
    case SDL_CONTROLLERAXISMOTION:
      // SDL's range is -32768 to 32767, so full negative travel lands just below -1 and needs the
      // clamp.
      padAxis(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis),
              std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f));
      return Command::None;
    default: return Command::None;
  }
}

// Press and release points differ, so a stick resting near the threshold does not flicker.
// Steering presses above 0.35 and releases below 0.245; between them nothing changes. The opposite
// direction sees a negative push, so its control is released.
void InputMapper::padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value) {
  for (const PadAxisBinding& b : kPadAxisBindings) {
    if (b.axis != axis) continue;
    const int source = kPadAxisSource + pad * 64 + axis * 2 + (b.sign > 0 ? 1 : 0);
    const float push = value * static_cast<float>(b.sign);
    if (push > b.threshold) {
      press(b.control, source);
      input_.noteDevice(engine::InputDevice::Pad);
    } else if (push < b.threshold * kAxisRelease) {
      release(b.control, source);
    }
  }
  if (axis == kPadTiltAxis) {
    // Outside the dead zone the value is not rescaled: 0.14 gives 0, while 0.16 stays 0.16, or 5.6
    // degrees of tilt.
    padTilt_ = std::abs(value) < kStickDeadZone ? 0.0f : value;
    if (padTilt_ != 0.0f) input_.noteDevice(engine::InputDevice::Pad);
  }
}

int InputMapper::fingerFor(SDL_FingerID id, bool create) {
  if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
  if (!create) return -1;
  // Takes the lowest free number; 0 belongs to the mouse. If fingers 1 and 2 are down and 1 lifts,
  // the next new finger becomes 1.
  int next = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == next; })) ++next;
  fingers_[id] = next;
  return next;
}

void InputMapper::pointerDown(int finger, glm::vec2 point) {
  // The mouse presses the menus' buttons of a keyboard player: only a real
  // finger brings up the touch controls.
  const engine::InputDevice before = input_.lastDevice();
  input_.beginTouch(finger, point);
  if (finger == kMouseFinger) input_.noteDevice(before);
  if (pressed_) return;  // one widget at a time, like the engine's UI
  const engine::UiHitTest::Hit hit = engine::UiHitTest::pick(engine_, screen_, point);
  if (!hit) return;
  pressed_ = hit.widget;
  pressFinger_ = finger;
  // A slider jumps to the pressed point at once, without waiting for a move.
  if (auto* slider = dynamic_cast<engine::Slider*>(hit.widget)) slider->setValue(slider->valueAt(hit.rect, hit.canvasPoint));
}

void InputMapper::pointerMove(int finger, glm::vec2 point) {
  input_.moveTouch(finger, point);
  if (finger == pressFinger_) followSlider(point);
}

// Works out the slider's rectangle anew for each move, then maps the point into canvas units. A
// slider made non-interactable during the drag stops following.
void InputMapper::followSlider(glm::vec2 point) {
  auto* slider = dynamic_cast<engine::Slider*>(pressed_.get());
  if (!slider || !slider->isInteractable()) return;
  const engine::Canvas* canvas = engine::Canvas::rootOf(slider->gameObject());
  if (!canvas) return;
  const glm::vec2 size = canvas->canvasSize(screen_);
  const engine::Rect rect = engine::RectTransform::computeRect(slider->gameObject(), size);
  slider->setValue(slider->valueAt(rect, canvas->toCanvasPoint(screen_, point)));
}

void InputMapper::pointerUp(int finger, glm::vec2 point) {
  input_.endTouch(finger);
  // Another finger, or one whose press hit no widget, ends its touch and nothing more.
  if (finger != pressFinger_) return;
  engine::Selectable* widget = pressed_.get();
  // The press is cleared before the click, so a click handler already sees pressed() as null.
  pressed_.reset();
  pressFinger_ = -1;
  if (!widget) return;
  // A click is a press and a release on the same widget.
  if (engine::UiHitTest::pick(engine_, screen_, point).widget != widget) return;
  // A slider needs nothing here, as it was set by the press and the moves.
  if (auto* button = dynamic_cast<engine::Button*>(widget)) {
    button->click();
  } else if (auto* toggle = dynamic_cast<engine::Toggle*>(widget)) {
    toggle->click();
  }
}

void InputMapper::beginFrame(float realDelta) {
  if (pendingMove_) {
    pointerMove(kMouseFinger, *pendingMove_);
    pendingMove_.reset();
  }
  // Both tilt keys together cancel out to 0.
  const float target = (held(Control::TiltRight) ? kKeyTiltDegrees : 0.0f) - (held(Control::TiltLeft) ? kKeyTiltDegrees : 0.0f);
  if (padTilt_ != 0.0f) {
    // The stick sets the tilt directly and overrides the keys. Once it is centred, the tilt glides
    // back at the key rate.
    tilt_ = padTilt_ * kPadTiltDegrees;
  } else {
    // At 60 frames a second a step is 2.5 degrees, so 25 degrees take ten frames. A negative delta
    // would put clamp's lower bound above its upper one, which is undefined.
    const float step = kTiltRate * std::max(realDelta, 0.0f);
    tilt_ += std::clamp(target - tilt_, -step, step);
  }
  if (!fedTilt_ || std::abs(*fedTilt_ - tilt_) > 1e-4f) {
    const float a = glm::radians(tilt_);
    // A unit vector: flat is (0, 0, -1), and 25 degrees gives about (0.42, 0, -0.91).
    input_.setAcceleration({std::sin(a), 0.0f, -std::cos(a)});
    fedTilt_ = tilt_;
  }
}

const engine::Selectable* InputMapper::hovered() const {
  if (!mouse_) return nullptr;
  return engine::UiHitTest::pick(engine_, screen_, *mouse_).widget;
}

// The model lets go of everything in one call, so the sets are cleared without release(). Open
// pads and the hover point stay, and tilt_ eases back in beginFrame().
void InputMapper::releaseEverything() {
  input_.releaseAll();
  controlHolders_.clear();
  keyHolders_.clear();
  pressed_.reset();
  pressFinger_ = -1;
  mouseDown_ = false;
  pendingMove_.reset();
  fingers_.clear();
  padTilt_ = 0.0f;
}

}  // namespace desktop
