#pragma once
// Lays out and draws UI text into an ImGui draw list: rich-text runs, word
// wrap at the rect's width, the nine alignments, and an optional drop shadow
// or outline that keeps light text readable over a busy 3D scene.

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/ui/Text.h"

struct ImDrawList;

namespace desktop {

class FontSet;

class TextPainter {
public:
  struct Style {
    float size = 14.0f;          ///< canvas units
    float scale = 1.0f;          ///< pixels per canvas unit
    glm::vec4 color{0, 0, 0, 1};
    bool bold = false;
    bool rich = true;
    engine::Text::Alignment alignment = engine::Text::Alignment::UpperLeft;
    bool wrap = true;
    float shadow = 0.0f;         ///< drop-shadow offset in pixels; 0: none
    float outline = 0.0f;        ///< outline width in pixels; 0: none
    glm::vec4 outlineColor{0, 0, 0, 1};
  };

  explicit TextPainter(const FontSet& fonts) : fonts_(fonts) {}

  /// Draws `text` inside the pixel rect min..max (top-left origin, y down).
  void draw(ImDrawList& list, std::string_view text, glm::vec2 min, glm::vec2 max, const Style& style) const;
  /// Width and height in pixels of `text` laid out in one line per paragraph.
  glm::vec2 measure(std::string_view text, const Style& style) const;

private:
  const FontSet& fonts_;
};

}  // namespace desktop
