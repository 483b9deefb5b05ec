#pragma once
// Keyboard keys as the engine names them. The desktop front end maps its
// key codes onto these; input scripts name them (case does not matter).

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Backspace, Tab, Shift, Control, Alt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  ///< not a key: the number of keys
};

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

/// "A".."Z", "0".."9", "Up", "Down", "Left", "Right", "Space", "Enter",
/// "Escape", "Backspace", "Tab", "Shift", "Control", "Alt", "F1".."F12".
std::string_view keyName(Key key);
/// The key of a name above, in any case; nullopt for anything else.
std::optional<Key> keyFromName(std::string_view name);

}  // namespace engine
