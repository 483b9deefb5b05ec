/*
 * Paints each canvas by walking its object tree depth first, so children land on top of their
 * parents. draw makes one Context per canvas, and walk hands it down unchanged together with a
 * tint that builds up along the way. Each visible object gets its rectangle in screen pixels, then
 * drawImage and drawText turn the component's settings into calls on the sprite and text painters.
 */
#include "desktop/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "desktop/Draw2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace desktop {

using namespace draw2d;

namespace {

// How a widget's state changes its colour.
constexpr glm::vec4 kDisabled(0.62f, 0.62f, 0.64f, 0.72f);
constexpr glm::vec4 kHovered(1.08f, 1.08f, 1.08f, 1.0f);
constexpr glm::vec4 kPressed(0.8f, 0.8f, 0.8f, 1.0f);

glm::vec4 toVec(const engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Brightness with the Rec. 709 weights: white gives 1, pure blue only 0.07. Alpha plays no part.
float luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace

struct UiRenderer::Context {
  glm::vec2 canvasSize;
  float scale;        ///< pixels per canvas unit
  float screenHeight; ///< to flip y
  Pointer pointer;
  float time;         ///< game seconds, for sprites that move
  glm::vec2 screen;   ///< pixels
};

// sprites_ is built from text_, so text_ must stay declared first in the class: members are
// initialised in declaration order.
UiRenderer::UiRenderer(const FontSet& fonts) : text_(fonts), sprites_(text_) {}

void UiRenderer::draw(ImDrawList& list, const engine::Engine& engine, glm::vec2 screenSize, const Pointer& pointer) const {
  if (screenSize.x <= 0 || screenSize.y <= 0) return;
  for (const engine::Canvas* canvas : engine::Canvas::drawOrder(engine)) {
    Context c{canvas->canvasSize(screenSize), canvas->scaleFactor(screenSize), screenSize.y, pointer,
              static_cast<float>(engine.time().time()), screenSize};
    walk(list, canvas->gameObject(), c, glm::vec4(1.0f));
  }
}

void UiRenderer::walk(ImDrawList& list, const engine::GameObject& go, const Context& c, glm::vec4 tint) const {
  // Cuts off the whole subtree, not just this object.
  if (!go.activeInHierarchy() || go.destroyQueued()) return;
  glm::vec4 own = tint;
  // The first enabled Selectable decides and the rest are ignored. Disabled changes `tint`, which
  // the children inherit, so nested disabled widgets dim twice (alpha 0.72 * 0.72 = 0.52). Pressed
  // and hovered change only `own`, and pressed wins when both apply.
  for (const engine::Selectable* s : go.getComponents<engine::Selectable>()) {
    if (!s->enabled()) continue;
    if (!s->interactable) {
      tint *= kDisabled;
      own = tint;
    } else if (s == c.pointer.pressed) {
      own = tint * kPressed;
    } else if (s == c.pointer.hovered) {
      own = tint * kHovered;
    }
    break;
  }

  const engine::Image* image = go.getComponent<engine::Image>();
  const engine::Text* text = go.getComponent<engine::Text>();
  if ((image && image->enabled()) || (text && text->enabled())) {
    const engine::Rect r = engine::RectTransform::computeRect(go, c.canvasSize);
    // Canvas units, y up, to screen pixels, y down.
    const glm::vec2 min(r.x * c.scale, c.screenHeight - (r.y + r.height) * c.scale);
    // At scale 2 on a screen 1000 high, a rect with y 100 and height 50 spans 700 to 800 in
    // pixels: its upper edge gives min.y.
    const glm::vec2 max((r.x + r.width) * c.scale, c.screenHeight - r.y * c.scale);
    if (image && image->enabled()) drawImage(list, *image, min, max, own, c);
    if (text && text->enabled()) drawText(list, *text, min, max, own, c.scale);
  }
  for (const engine::Transform* child : go.transform().children()) walk(list, child->gameObject(), c, tint);
}

void UiRenderer::drawImage(ImDrawList& list, const engine::Image& image, glm::vec2 min, glm::vec2 max, glm::vec4 tint,
                           const Context& c) const {
  const engine::Sprite* sprite = image.sprite.get();
  glm::vec4 color = toVec(image.color) * tint;
  if (sprite) color *= toVec(sprite->tint);
  // Also keeps the height above zero for the division below.
  if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;

  // Shrinks the box to the sprite's proportions around the same centre: a square sprite in a 200
  // by 100 box gets 100 by 100.
  if (sprite && image.preserveAspect && sprite->width > 0 && sprite->height > 0) {
    const float aspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
    const glm::vec2 size = max - min;
    glm::vec2 fit = size;
    if (size.x / size.y > aspect) {
      fit.x = size.y * aspect;
    } else {
      fit.y = size.x / aspect;
    }
    const glm::vec2 centre = (min + max) * 0.5f;
    min = centre - fit * 0.5f;
    max = centre + fit * 0.5f;
  }

  const std::string kind = sprite ? sprite->kind : std::string();
  // Half a pixel of slack, so that rounding in the layout does not stop a full-screen image from
  // counting as one.
  const bool fills = min.x <= 0.5f && min.y <= 0.5f && max.x >= c.screen.x - 0.5f && max.y >= c.screen.y - 0.5f;
  const SpritePainter::Target target{min, max, color, c.scale, c.time, fills};
  if (image.type != engine::Image::Type::Filled || image.fillAmount() >= 0.999f) {
    sprites_.draw(list, kind, target);
    return;
  }
  const float fill = image.fillAmount();
  if (fill <= 0.0f) return;
  switch (image.fillMethod) {
    case engine::Image::FillMethod::Horizontal:
      // The sprite keeps its full size and is cut, not squeezed. `true` intersects with the clip
      // already in force, and each push needs its pop.
      list.PushClipRect(iv(min), ImVec2(min.x + (max.x - min.x) * fill, max.y), true);
      sprites_.draw(list, kind, target);
      list.PopClipRect();
      break;
    case engine::Image::FillMethod::Vertical:
      // Fills from the bottom up, since y grows downwards: from 100 to 300 at fill 0.25, the clip
      // starts at 250.
      list.PushClipRect(ImVec2(min.x, max.y - (max.y - min.y) * fill), iv(max), true);
      sprites_.draw(list, kind, target);
      list.PopClipRect();
      break;
    case engine::Image::FillMethod::Radial360:
      if (kind == "ring") {
        // A ring empties along itself, like a countdown timer.
        const glm::vec2 centre = (min + max) * 0.5f;
        const float m = std::min(max.x - min.x, max.y - min.y);
        // Minus a quarter turn points straight up; at fill 0.25 the arc ends at angle 0, pointing
        // right.
        const float start = -1.5707963f;
        arc(list, centre, m * 0.44f, start, start + 6.2831853f * fill, color, m * 0.12f);
      } else {
        pie(list, min, max, fill, SpritePainter::isRound(kind), color);
      }
      break;
  }
}

void UiRenderer::drawText(ImDrawList& list, const engine::Text& text, glm::vec2 min, glm::vec2 max, glm::vec4 tint,
                          float unit) const {
  if (text.text.empty()) return;
  TextPainter::Style style;
  // Still in canvas units; the pixel scale goes separately in style.scale, while outline and
  // shadow widths are worked out in pixels here.
  style.size = static_cast<float>(std::clamp(text.fontSize, 1, 500));
  style.scale = unit;
  style.color = toVec(text.color) * tint;
  style.bold = text.bold;
  style.rich = text.richText;
  style.alignment = text.alignment;
  // An outline rules out the shadow. The shadow test uses the tinted colour: white text dimmed
  // once has luminance 0.62 and keeps its shadow, dimmed twice about 0.39 and loses it.
  if (text.outline) {
    style.outline = std::max(1.0f, style.size * unit * 0.07f);
    style.outlineColor = glm::vec4(0.02f, 0.03f, 0.06f, 0.9f);
  } else if (luminance(style.color) > 0.55f && style.color.a > 0.3f) {
    // Light text gets a soft shadow so it reads over the sky and the track.
    style.shadow = std::max(1.0f, style.size * unit * 0.06f);
  }
  text_.draw(list, text.text, min, max, style);
}

}  // namespace desktop
