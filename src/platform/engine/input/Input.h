#pragma once
// The input the game reads, fed by the desktop front end and by input
// scripts: touches, tilt, the back key, named buttons and keys.
//
// What is fed before or during a frame is seen by that frame's callbacks.
// "Down" and "up" flags, the back key and the Began / Ended phases last
// exactly one frame: they are cleared at the end of the frame (Began and
// Moved become Stationary, an Ended touch is gone the frame after). A touch
// that begins and ends before one frame shows Began in that frame and Ended
// in the next, so no tap goes unseen.
//
// It also keeps the device the player used last: a key press makes it the
// keys, a touch the screen; a front end that feeds a pad through keys and
// buttons says so with noteDevice(Pad) after feeding. It starts as the keys
// and lasts until another device is used.

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/input/InputDevice.h"
#include "platform/engine/input/Key.h"
#include "platform/engine/input/Touch.h"

namespace engine {

class Input final : public EngineService {
public:
  explicit Input(Engine&) {}

  // --- Reading -------------------------------------------------------------
  const std::vector<Touch>& touches() const { return touches_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  /// The touch of a finger, or nullptr.
  const Touch* touchById(int fingerId) const;

  /// Device tilt in g, like a phone's accelerometer held in landscape: x is
  /// left (-1) .. right (+1), y down (-1) .. up (+1), z into the screen; a
  /// device lying flat on its back reads (0, 0, -1).
  glm::vec3 acceleration() const { return acceleration_; }

  /// The back key (Escape on the desktop) went down this frame.
  bool backKeyDown() const { return back_; }

  /// Named game buttons ("Reset Rotation", ...); unknown names read false.
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;

  bool getKey(Key key) const { return at(keys_, key).held; }
  bool getKeyDown(Key key) const { return at(keys_, key).down; }
  bool getKeyUp(Key key) const { return at(keys_, key).up; }

  /// Text typed this frame (UTF-8), as the keyboard's layout makes it: for
  /// a text field. Keys typed are also pressed as keys.
  const std::string& typedText() const { return typed_; }

  /// A text field has the keyboard: the keys that move through the menus
  /// (arrows, Enter, Space, the back key) are the field's while it does.
  bool typing() const { return typing_; }
  void setTyping(bool on) { typing_ = on; }

  /// The device of the last key press, touch or pad input.
  InputDevice lastDevice() const { return lastDevice_; }

  // --- Feeding -------------------------------------------------------------
  /// Pressing a held key or button again is not a new press.
  void pressKey(Key key);
  void releaseKey(Key key);
  void pressButton(std::string_view name);
  void releaseButton(std::string_view name);
  void pressBack() { back_ = true; }
  /// Text typed (UTF-8); what comes in one frame is seen by that frame.
  void typeText(std::string_view utf8) { typed_ += utf8; }
  /// Non-finite values are ignored with a warning.
  void setAcceleration(glm::vec3 g);
  /// Starts a touch. A finger that is already down is lifted and starts again.
  void beginTouch(int fingerId, glm::vec2 position);
  /// False (nothing changes) when the finger is not down.
  bool moveTouch(int fingerId, glm::vec2 position);
  /// False when the finger is not down.
  bool endTouch(int fingerId);
  bool cancelTouch(int fingerId);
  /// The player used this device now (a pad, whose presses arrive as keys
  /// and buttons).
  void noteDevice(InputDevice device) { lastDevice_ = device; }
  /// Lets go of every key, button and finger, e.g. when the window loses focus.
  void releaseAll();

  void endFrame() override;

private:
  struct Switch {
    bool held = false, down = false, up = false;
    void press();
    void release();
  };
  static const Switch& at(const std::array<Switch, kKeyCount>& keys, Key key);
  Touch* findTouch(int fingerId);
  bool finish(int fingerId, TouchPhase phase);

  std::array<Switch, kKeyCount> keys_{};
  std::map<std::string, Switch, std::less<>> buttons_;
  std::vector<Touch> touches_;
  /// Touches lifted in the frame they began: the phase to show next frame.
  std::vector<std::pair<int, TouchPhase>> pendingEnds_;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
  bool back_ = false;
  std::string typed_;
  bool typing_ = false;
  InputDevice lastDevice_ = InputDevice::Keys;
};

}  // namespace engine
