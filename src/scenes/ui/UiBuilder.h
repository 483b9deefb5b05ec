#pragma once
// Builds UI the way a scene editor would lay it out: a canvas, then panels,
// labels, pictures, buttons, toggles and sliders placed by anchors. Sprites
// are procedural (the front end draws them from their kind), so a sprite is a
// name, a kind and a native size.

#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/render/Color.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

namespace engine {
class Scene;
}

namespace scenes {

/// Where an element sits in its parent: pinned by `anchor` (fractions of the
/// parent) with its `pivot` there, moved by `offset`, of `size` canvas units.
/// stretch() fills the parent instead.
struct Place {
  glm::vec2 anchor{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 offset{0.0f};
  glm::vec2 size{100.0f};
  bool stretch = false;
  float inset = 0;

  static Place at(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) {
    return {anchor, anchor, offset, size, false, 0};
  }
  static Place center(glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f)) { return at({0.5f, 0.5f}, size, offset); }
  /// Centred on the fraction `x` of the parent's width, its bottom edge `y`
  /// above the parent's bottom: for rows of buttons.
  static Place row(float x, float y, glm::vec2 size) { return {{x, 0.0f}, {0.5f, 0.0f}, {0.0f, y}, size, false, 0}; }
  static Place fill(float inset = 0) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, true, inset}; }
};

std::shared_ptr<engine::Sprite> sprite(const std::string& kind, int width = 64, int height = 64,
                                       engine::Color tint = engine::Color::white());

class UiBuilder {
public:
  explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}

  engine::GameObject& canvas(const std::string& name, int sortOrder = 0);
  /// A plain element (a group) with no picture.
  engine::GameObject& group(engine::GameObject& parent, const std::string& name, const Place& place);
  engine::Image& image(engine::GameObject& parent, const std::string& name, const Place& place,
                       std::shared_ptr<engine::Sprite> picture, engine::Color color = engine::Color::white());
  /// A rounded panel in `color`.
  engine::Image& panel(engine::GameObject& parent, const std::string& name, const Place& place, engine::Color color);
  engine::Text& text(engine::GameObject& parent, const std::string& name, const Place& place, const std::string& text,
                     int fontSize, engine::Color color = engine::Color::white(),
                     engine::Text::Alignment alignment = engine::Text::Alignment::MiddleCenter);
  /// A button with a caption (may be empty) and a sprite kind ("button" by default).
  engine::Button& button(engine::GameObject& parent, const std::string& name, const Place& place,
                         const std::string& caption, std::function<void()> onClick,
                         engine::Color color = engine::Color::rgb8(255, 170, 30), const std::string& kind = "button");
  engine::Toggle& toggle(engine::GameObject& parent, const std::string& name, const Place& place,
                         const std::string& caption, bool on);
  engine::Slider& slider(engine::GameObject& parent, const std::string& name, const Place& place, float value);

private:
  engine::GameObject& element(engine::GameObject& parent, const std::string& name, const Place& place);
  engine::Scene& scene_;
};

}  // namespace scenes
