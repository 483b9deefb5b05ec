#pragma once
// Draws the engine's UI models into an ImGui draw list: every enabled root
// Canvas in its draw order, each element laid out by its RectTransform at
// the current screen size; Images with their sprites (procedural, see
// SpritePainter), fill amount and aspect; Texts with rich text and
// alignment. A widget that is not interactable is drawn dimmed with all it
// holds; the widget under the pointer lights up and the pressed one darkens.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "desktop/SpritePainter.h"
#include "desktop/TextPainter.h"

struct ImDrawList;

namespace engine {
class Engine;
class GameObject;
class Image;
class Selectable;
class Text;
}  // namespace engine

namespace desktop {

class FontSet;

class UiRenderer {
public:
  struct Pointer {
    const engine::Selectable* hovered = nullptr;
    const engine::Selectable* pressed = nullptr;
  };

  explicit UiRenderer(const FontSet& fonts);

  /// `screenSize` in pixels; the draw list's origin is the screen's top-left.
  void draw(ImDrawList& list, const engine::Engine& engine, glm::vec2 screenSize, const Pointer& pointer) const;

  const TextPainter& text() const { return text_; }
  const SpritePainter& sprites() const { return sprites_; }

private:
  struct Context;
  void walk(ImDrawList& list, const engine::GameObject& go, const Context& c, glm::vec4 tint) const;
  void drawImage(ImDrawList& list, const engine::Image& image, glm::vec2 min, glm::vec2 max, glm::vec4 tint, const Context& c) const;
  void drawText(ImDrawList& list, const engine::Text& text, glm::vec2 min, glm::vec2 max, glm::vec4 tint, float unit) const;

  TextPainter text_;
  SpritePainter sprites_;
};

}  // namespace desktop
