#pragma once
// The desktop's input tables: which SDL keys, pad buttons and pad axes drive
// which of the game's controls, and what each control feeds the engine's
// Input model (a named button, a key, the back key, or the tilt). The keys
// overlay (F1) is drawn from the same tables, so it can never disagree.

#include <array>
#include <optional>
#include <string_view>

#include <SDL.h>

#include "platform/engine/input/Key.h"

namespace desktop {

/// What the player does, whichever device it comes from.
enum class Control { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Boost, ResetRotation, Back, TiltLeft, TiltRight };

struct ControlInfo {
  Control control;
  std::string_view button;          ///< named button fed to Input; empty: none
  std::optional<engine::Key> key;   ///< key fed to Input as well
  std::string_view label;           ///< for the keys overlay
};

inline constexpr std::array<ControlInfo, 10> kControls{{
    {Control::Throttle, "Throttle", engine::Key::Up, "Throttle"},
    {Control::Brake, "Brake", engine::Key::Down, "Brake / reverse"},
    {Control::SteerLeft, "Left", engine::Key::Left, "Steer left"},
    {Control::SteerRight, "Right", engine::Key::Right, "Steer right"},
    {Control::Handbrake, "Handbrake", engine::Key::Space, "Hand-brake"},
    {Control::Boost, "Boost", engine::Key::Shift, "Boost (nitrous)"},
    {Control::ResetRotation, "Reset Rotation", engine::Key::R, "Reset rotation"},
    {Control::Back, "", std::nullopt, "Back / pause"},
    {Control::TiltLeft, "", std::nullopt, "Tilt left (tilt steering)"},
    {Control::TiltRight, "", std::nullopt, "Tilt right (tilt steering)"},
}};

inline const ControlInfo& controlInfo(Control c) { return kControls[static_cast<std::size_t>(c)]; }

struct KeyBinding {
  SDL_Scancode scancode;
  Control control;
};

inline constexpr std::array<KeyBinding, 16> kKeyBindings{{
    {SDL_SCANCODE_UP, Control::Throttle},     {SDL_SCANCODE_W, Control::Throttle},
    {SDL_SCANCODE_DOWN, Control::Brake},      {SDL_SCANCODE_S, Control::Brake},
    {SDL_SCANCODE_LEFT, Control::SteerLeft},  {SDL_SCANCODE_A, Control::SteerLeft},
    {SDL_SCANCODE_RIGHT, Control::SteerRight}, {SDL_SCANCODE_D, Control::SteerRight},
    {SDL_SCANCODE_SPACE, Control::Handbrake}, {SDL_SCANCODE_LSHIFT, Control::Boost},
    {SDL_SCANCODE_RSHIFT, Control::Boost},    {SDL_SCANCODE_R, Control::ResetRotation},
    {SDL_SCANCODE_ESCAPE, Control::Back},     {SDL_SCANCODE_AC_BACK, Control::Back},
    {SDL_SCANCODE_Q, Control::TiltLeft},      {SDL_SCANCODE_E, Control::TiltRight},
}};

struct PadButtonBinding {
  SDL_GameControllerButton button;
  Control control;
};

inline constexpr std::array<PadButtonBinding, 9> kPadButtonBindings{{
    {SDL_CONTROLLER_BUTTON_A, Control::Boost},
    {SDL_CONTROLLER_BUTTON_B, Control::Back},
    {SDL_CONTROLLER_BUTTON_START, Control::Back},
    {SDL_CONTROLLER_BUTTON_Y, Control::ResetRotation},
    {SDL_CONTROLLER_BUTTON_X, Control::Handbrake},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Control::Throttle},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Control::Brake},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Control::SteerLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Control::SteerRight},
}};

/// A pad axis pushed past `threshold` (a fraction of full travel) in the
/// direction `sign` holds the control; the on-screen controls are on or off.
struct PadAxisBinding {
  SDL_GameControllerAxis axis;
  int sign;  ///< +1 or -1
  float threshold;
  Control control;
};

inline constexpr std::array<PadAxisBinding, 4> kPadAxisBindings{{
    {SDL_CONTROLLER_AXIS_LEFTX, -1, 0.35f, Control::SteerLeft},
    {SDL_CONTROLLER_AXIS_LEFTX, +1, 0.35f, Control::SteerRight},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1, 0.25f, Control::Throttle},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, +1, 0.25f, Control::Brake},
}};

/// The pad's button that shows and hides the list of controls (F1 on keys).
inline constexpr SDL_GameControllerButton kPadKeysListButton = SDL_CONTROLLER_BUTTON_BACK;

/// The pad's right stick tilts the device in the tilt scheme.
inline constexpr SDL_GameControllerAxis kPadTiltAxis = SDL_CONTROLLER_AXIS_RIGHTX;

/// The engine's key for an SDL key, if it has one.
std::optional<engine::Key> engineKey(SDL_Scancode scancode);

}  // namespace desktop
