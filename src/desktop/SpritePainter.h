#pragma once
// Draws the engine's procedural sprites (engine::Sprite::kind) into an ImGui
// draw list, so the game's UI needs no image files and still looks finished:
//
//   panel, panel-flat, button, button-round, circle, ring, bar, frame,
//   glow, gradient-top, gradient-bottom, vignette, checker, divider,
//   star, star-empty, coin, lock, lock-overlay, logo, gauge,
//   pedal-gas, pedal-brake, steer-left, steer-right,
//   countdown-3, countdown-2, countdown-1, countdown-go,
//   stunt-<words> and message-<words> (the words as a shouted banner,
//   "stunt-front-flip" reads FRONT FLIP!),
//   arrow-left, arrow-right, arrow-up, arrow-down (round buttons),
//   check, knob, highlight, coin-burst, boost-streaks,
//   icon-<name>: a rounded badge in the colour with a white pictogram (dark
//   on a light badge), glyph-<name>: the pictogram alone in the colour, for:
//   pause play home restart retry reset settings gear sound sound-on
//   sound-off mute music back arrow-left arrow-right arrow-up arrow-down
//   close check lock cart shop video ad trophy nitro boost clock time star
//   coin car flag info share rate more handbrake camera arrows tilt.
//
// An unknown kind (or none) draws a plain rectangle in the colour, as the
// engine's model promises. Kinds of their own colour (coins, stars, pedals,
// the countdown) take it when drawn in white, and the colour given otherwise.

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct ImDrawList;

namespace desktop {

class TextPainter;

class SpritePainter {
public:
  struct Target {
    glm::vec2 min{0.0f}, max{0.0f};  ///< pixels, top-left origin, y down
    glm::vec4 color{1.0f};           ///< sprite tint x image colour
    float unit = 1.0f;               ///< pixels per canvas unit
    float time = 0.0f;               ///< seconds, for sprites that pulse or turn
    /// Covers the whole screen: a panel drawn as a backdrop, with no corners or rim.
    bool fillsScreen = false;
  };

  explicit SpritePainter(const TextPainter& text) : text_(text) {}

  void draw(ImDrawList& list, std::string_view kind, const Target& target) const;
  /// Whether a kind has a round outline (a radial fill follows the circle).
  static bool isRound(std::string_view kind);
  /// Whether the kind is one of the above (not drawn as a plain rectangle).
  static bool knows(std::string_view kind);

private:
  /// The pictogram of `name` in `t.color`, with a soft shadow.
  void glyph(ImDrawList& list, std::string_view name, const Target& t) const;
  void banner(ImDrawList& list, std::string_view words, const Target& t, glm::vec4 top, glm::vec4 bottom) const;
  void countdown(ImDrawList& list, std::string_view which, const Target& t) const;

  const TextPainter& text_;
};

}  // namespace desktop
