/*
 * Creates UI objects in a scene. Apart from the canvas, everything goes through element(), which
 * makes the object under its parent and turns a Place into a rect transform; the calling method
 * then adds the picture, text or control. Buttons, toggles and sliders are small trees put
 * together from the simpler builders, with child names derived from the control's own name. The
 * returned references let the caller go on adjusting what was built.
 */
#include "scenes/ui/UiBuilder.h"

#include "platform/engine/Scene.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"

namespace scenes {

// Makes a new sprite on each call, so changing one caller's tint or size leaves the others alone.
std::shared_ptr<engine::Sprite> sprite(const std::string& kind, int width, int height, engine::Color tint) {
  auto s = std::make_shared<engine::Sprite>();
  s->name = kind;
  s->kind = kind;
  s->width = width;
  s->height = height;
  s->tint = tint;
  return s;
}

// Created without a parent, so a canvas is a root of the scene.
engine::GameObject& UiBuilder::canvas(const std::string& name, int sortOrder) {
  engine::GameObject& go = scene_.createObject(name);
  go.addComponent<engine::Canvas>().sortOrder = sortOrder;
  return go;
}

engine::GameObject& UiBuilder::element(engine::GameObject& parent, const std::string& name, const Place& place) {
  engine::GameObject& go = scene_.createObject(name, parent);
  auto& rect = go.addComponent<engine::RectTransform>();
  if (place.stretch) {
    rect.stretchToParent();
    // A stretched element takes its size relative to the parent, so the margin is subtracted once
    // per side: an inset of 4 gives -8, which turns a 640 by 34 parent into 632 by 26. Anchor,
    // pivot, offset and size of the Place are not used here.
    rect.sizeDelta = glm::vec2(-2.0f * place.inset);
  } else {
    // With both anchors on one point the element does not grow with its parent, and sizeDelta is
    // its plain size.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.anchoredPosition = place.offset;
    rect.sizeDelta = place.size;
  }
  return go;
}

engine::GameObject& UiBuilder::group(engine::GameObject& parent, const std::string& name, const Place& place) {
  return element(parent, name, place);
}

engine::Image& UiBuilder::image(engine::GameObject& parent, const std::string& name, const Place& place,
                                std::shared_ptr<engine::Sprite> picture, engine::Color color) {
  auto& img = element(parent, name, place).addComponent<engine::Image>();
  img.sprite = std::move(picture);
  img.color = color;
  return img;
}

engine::Image& UiBuilder::panel(engine::GameObject& parent, const std::string& name, const Place& place,
                                engine::Color color) {
  return image(parent, name, place, sprite("panel"), color);
}

engine::Text& UiBuilder::text(engine::GameObject& parent, const std::string& name, const Place& place,
                              const std::string& value, int fontSize, engine::Color color,
                              engine::Text::Alignment alignment) {
  auto& t = element(parent, name, place).addComponent<engine::Text>();
  t.text = value;
  t.fontSize = fontSize;
  t.color = color;
  t.alignment = alignment;
  return t;
}

engine::Button& UiBuilder::button(engine::GameObject& parent, const std::string& name, const Place& place,
                                  const std::string& caption, std::function<void()> onClick, engine::Color color,
                                  const std::string& kind) {
  engine::GameObject& go = element(parent, name, place);
  auto& img = go.addComponent<engine::Image>();
  img.sprite = sprite(kind);
  img.color = color;
  auto& b = go.addComponent<engine::Button>();
  // An empty callback is not stored, as calling an empty std::function throws.
  if (onClick) b.onClick.push_back(std::move(onClick));
  if (!caption.empty()) {
    // The letter size follows the button's height, cut to a whole number: 64 gives 26. A captioned
    // button therefore needs a Place with a real size, since Place::fill() carries a size of 0.
    text(go, name + "Label", Place::fill(), caption, static_cast<int>(place.size.y * 0.42f), engine::Color::white());
  }
  return b;
}

engine::Toggle& UiBuilder::toggle(engine::GameObject& parent, const std::string& name, const Place& place,
                                  const std::string& caption, bool on) {
  engine::GameObject& go = element(parent, name, place);
  // The box sits at the left edge; the caption starts a quarter box after it.
  auto& box = image(go, name + "Box", Place::at({0.0f, 0.5f}, {place.size.y, place.size.y}),
                    sprite("panel"), engine::Color::rgb8(40, 44, 52, 220));
  auto& check = image(box.gameObject(), name + "Check", Place::fill(place.size.y * 0.18f), sprite("check"),
                      engine::Color::rgb8(90, 220, 120));
  text(go, name + "Label", Place{{0.0f, 0.5f}, {0.0f, 0.5f}, {place.size.y * 1.25f, 0}, {place.size.x - place.size.y * 1.25f, place.size.y}},
       caption, static_cast<int>(place.size.y * 0.5f), engine::Color::white(), engine::Text::Alignment::MiddleLeft);
  auto& t = go.addComponent<engine::Toggle>();
  t.graphic = check;
  t.setIsOn(on);
  // Sets the tick directly too, so the picture agrees with `on` from the start.
  check.setEnabled(on);
  return t;
}

engine::Slider& UiBuilder::slider(engine::GameObject& parent, const std::string& name, const Place& place, float value) {
  engine::GameObject& go = element(parent, name, place);
  // At a height of 40 the inset is 12, which leaves a bar 16 high that also stops 12 short of both
  // ends. The knob keeps the full height and stands out above and below the bar.
  panel(go, name + "Track", Place::fill(place.size.y * 0.3f), engine::Color::rgb8(30, 30, 36, 200));
  auto& fill = panel(go, name + "Fill", Place::fill(place.size.y * 0.3f), engine::Color::rgb8(255, 170, 30));
  auto& handle = image(go, name + "Handle", Place::center({place.size.y, place.size.y}), sprite("knob"));
  auto& s = go.addComponent<engine::Slider>();
  // The slider is given its fill and handle before its value, so both are known when the value is
  // set.
  s.fillRect = fill.gameObject().getComponent<engine::RectTransform>();
  s.handleRect = handle.gameObject().getComponent<engine::RectTransform>();
  s.setValueWithoutNotify(value);
  return s;
}

}  // namespace scenes
