#pragma once
// Feeds SDL events into the engine's Input model and its UI:
//   - the mouse is finger 0: press, drag (one move per frame, the model keeps
//     the movement), release; touch-screen fingers are fingers 1, 2, ...;
//   - a press lands on the UI widget under it (UiHitTest): a Button or Toggle
//     is clicked when the press is released over the same widget, a Slider
//     follows the press while it is held;
//   - keys are fed as engine keys; keys, pad buttons and pad axes also hold
//     the game's controls (see InputBindings.h) as named buttons and keys;
//     Escape and pad B are the back key;
//   - Q / E or the pad's right stick tilt the device for the tilt scheme.
//   - the device used last goes to the model: keys and touch-screen fingers
//     by themselves, a pad noted after its presses; a mouse press keeps the
//     device as it was (a keyboard player clicks menus too).
// F1 (and the pad's Back button), F11 (and Alt+Enter) and closing the window
// come back as commands for the window itself.

#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "desktop/InputBindings.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace desktop {

class InputMapper {
public:
  enum class Command { None, Quit, ToggleFullscreen, ToggleKeysOverlay };

  static constexpr int kMouseFinger = 0;
  /// Device tilt the keys give when held, in degrees.
  static constexpr float kKeyTiltDegrees = 25.0f;
  /// Tilt at full right-stick travel, in degrees.
  static constexpr float kPadTiltDegrees = 35.0f;
  /// How fast the key tilt moves towards its target, degrees per second.
  static constexpr float kTiltRate = 150.0f;

  explicit InputMapper(engine::Engine& engine);
  ~InputMapper();
  InputMapper(const InputMapper&) = delete;
  InputMapper& operator=(const InputMapper&) = delete;

  /// The window's size in pixels; mouse and touch points are flipped to the
  /// engine's bottom-left origin with it.
  void setScreenSize(glm::vec2 size) { screen_ = size; }

  Command handle(const SDL_Event& event);
  /// Before each engine frame: the coalesced mouse move and the tilt.
  void beginFrame(float realDelta);

  /// Whether the control is held by any key, button or axis now.
  bool held(Control c) const;
  /// The UI widget the pointer is over (for drawing), or null.
  const engine::Selectable* hovered() const;
  /// The widget a held press started on, or null.
  const engine::Selectable* pressed() const { return pressed_.get(); }
  /// Device tilt now, in degrees (negative: left).
  float tiltDegrees() const { return tilt_; }
  std::size_t padCount() const { return pads_.size(); }

private:
  void press(Control c, int source);
  void release(Control c, int source);
  void holdKey(engine::Key key, int source);
  void dropKey(engine::Key key, int source);
  void pointerDown(int finger, glm::vec2 point);
  void pointerMove(int finger, glm::vec2 point);
  void pointerUp(int finger, glm::vec2 point);
  void followSlider(glm::vec2 point);
  void padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, float value);
  void releaseEverything();
  glm::vec2 flip(float x, float y) const { return {x, screen_.y - y}; }
  int fingerFor(SDL_FingerID id, bool create);

  engine::Engine& engine_;
  engine::Input& input_;
  glm::vec2 screen_{1280.0f, 720.0f};
  std::map<Control, std::set<int>> controlHolders_;
  std::map<engine::Key, std::set<int>> keyHolders_;
  std::optional<glm::vec2> mouse_;          ///< last mouse point, for hovering
  std::optional<glm::vec2> pendingMove_;    ///< mouse drag not yet fed this frame
  bool mouseDown_ = false;
  int pressFinger_ = -1;                    ///< the finger that pressed the widget
  engine::Ref<engine::Selectable> pressed_;
  std::map<SDL_FingerID, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  float padTilt_ = 0.0f;                    ///< -1..1 from the right stick
  float tilt_ = 0.0f;                       ///< degrees
  /// What was last fed: the tilt is fed only when it changes, so input
  /// scripts can tilt the device too. The model starts flat.
  std::optional<float> fedTilt_ = 0.0f;
};

}  // namespace desktop
