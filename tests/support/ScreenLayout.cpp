/*
 * Predicts what a player would see of the UI at a given screen size, without drawing it, and
 * reports elements that collide. A depth-first walk over the canvases, in draw order, records
 * texts, controls, opaque pictures and ad banners in one list whose order is the paint order. A
 * second pass over that list drops what a later entry hides and notes texts with nothing solid
 * behind them and controls lying under a banner. The faults are then found by comparing the
 * surviving rectangles pair by pair, in screen pixels. Letter sizes are estimates from a small
 * width table, so the results are approximate.
 */
#include "support/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"

namespace testing_support {
namespace {

using engine::Rect;

// Pictures the renderer draws as a solid body: what they cover is out of sight.
bool solid(const std::string& kind) {
  // The empty kind is what the walk passes for an image without a sprite, so a plain coloured
  // rectangle counts as solid too.
  return kind.empty() || kind == "panel" || kind == "panel-flat" || kind == "card" || kind == "rounded" ||
         kind == "button" || kind == "tab";
}

// These pictures are recorded as texts over their whole rect, so they take part in the overlap
// checks and never count as a cover.
bool wordPicture(const std::string& kind) {
  return kind.starts_with("stunt-") || kind.starts_with("message-") || kind.starts_with("countdown-") || kind == "logo";
}

// Drops everything from a '<' to the next '>', so "<b>Go</b>" measures as "Go". A '<' that is
// never closed swallows the rest of the text.
std::string plain(const engine::Text& text) {
  if (!text.richText) return text.text;
  std::string out;
  bool inTag = false;
  for (char c : text.text) {
    if (c == '<') inTag = true;
    if (!inTag) out += c;
    if (c == '>') inTag = false;
  }
  return out;
}

// Ems a character advances in DejaVu Sans, roughly.
float advance(unsigned char c) {
  // Widths are fractions of the font size: "Win" is 0.86 + 0.3 + 0.58 = 1.74, about 35 units at
  // size 20.
  if (c == ' ') return 0.32f;
  if (c >= 'A' && c <= 'Z') return c == 'I' ? 0.3f : c == 'M' || c == 'W' ? 0.86f : 0.7f;
  if (c >= '0' && c <= '9') return 0.64f;
  if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == '!' || c == '\'') return 0.3f;
  if (c == 'm' || c == 'w') return 0.9f;
  return 0.58f;
}

// The rect a text's letters take inside its own rect, in the same units.
Rect ink(const engine::Text& text, const Rect& box) {
  const std::string s = plain(text);
  const float size = static_cast<float>(std::max(text.fontSize, 1));
  // One bold tag anywhere widens the whole text by 7%, not just the tagged part.
  const float boldness = text.bold || text.text.find("<b>") != std::string::npos ? 1.07f : 1.0f;
  float widest = 0.0f;
  int lines = 0;
  std::size_t start = 0;
  // The <= lets an empty last line count: "A\n" has size 2, and the pass with start at 2 adds the
  // second line. An empty string still counts as one line.
  while (start <= s.size()) {
    const std::size_t end = std::min(s.find('\n', start), s.size());
    float width = 0.0f;
    for (std::size_t i = start; i < end; ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if ((c & 0xC0) == 0x80) continue;  // the rest of a UTF-8 character
      width += advance(c) * size * boldness;
    }
    // Wrapped at the rect's width, as the renderer does.
    const int rows = box.width > 0 && width > box.width ? static_cast<int>(std::ceil(width / box.width)) : 1;
    widest = std::max(widest, std::min(width, box.width));
    lines += rows;
    start = end + 1;
  }
  // The line's box less the space above the capitals and below the baseline.
  const float height = size * static_cast<float>(lines) - size * 0.3f;
  using A = engine::Text::Alignment;
  const A a = text.alignment;
  const int column = (a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft)      ? 0
                     : (a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight) ? 2
                                                                                         : 1;
  const int row = (a == A::UpperLeft || a == A::UpperCenter || a == A::UpperRight)   ? 0
                  : (a == A::LowerLeft || a == A::LowerCenter || a == A::LowerRight) ? 2
                                                                                     : 1;
  const float x = column == 0 ? box.x : column == 2 ? box.x + box.width - widest : box.center().x - widest / 2;
  // y grows upwards, so the top row hangs from box.y + box.height. Height is not limited to the
  // rect: two lines at size 20 are 34 high and, aligned to the top of a rect 20 high, reach 14
  // below it.
  const float y = row == 2 ? box.y : row == 0 ? box.y + box.height - height : box.center().y - height / 2;
  return Rect{x, y, widest, height};
}

// Half a unit of slack on each side, so edges that differ by a fraction still count as inside.
bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
         inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

/// Pixels two rects share along each axis, at least 0.
glm::vec2 shared(const Rect& a, const Rect& b) {
  // Rects side by side may share 40 pixels on one axis and 0 on the other, so callers must test
  // both axes before calling it an overlap.
  return glm::max(glm::min(a.max(), b.max()) - glm::max(a.min(), b.min()), glm::vec2(0.0f));
}

struct Drawn {
  enum class Kind { Text, Control, Cover, Banner } kind;
  LaidOutElement element;
  bool outlined = true;  ///< a text drawn with an outline, or a picture of words (drawn with its own)
};

struct Walk {
  glm::vec2 canvasSize;
  float scale;
  bool adOverlay;
  // One list for all canvases: a later canvas must append to it for its covers to hide what
  // earlier ones drew.
  std::vector<Drawn>& out;

  glm::vec2 screen;

  /// In screen pixels, less what lies off the screen.
  Rect toScreen(const Rect& r) const {
    // A rect wholly off the screen collapses to no width or no height, which keeps controls and
    // letters there out of the list.
    const glm::vec2 lo = glm::clamp(r.min() * scale, glm::vec2(0.0f), screen);
    const glm::vec2 hi = glm::clamp(r.max() * scale, glm::vec2(0.0f), screen);
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }

  void visit(const engine::GameObject& go, const std::string& parentPath, const std::string& parentName) {
    // Returning here skips the children as well.
    if (!go.activeInHierarchy() || go.destroyQueued()) return;
    const std::string path = parentPath.empty() ? go.name() : parentPath + "/" + go.name();
    const Rect rect = toScreen(engine::RectTransform::computeRect(go, canvasSize));
    if (adOverlay && parentName == "Banners" && (go.name() == "SmallBanner" || go.name() == "LargeBanner")) {
      out.push_back({Drawn::Kind::Banner, {path, rect}});
    }
    // One entry per object, however many selectables it holds; a second would be reported as
    // overlapping the first.
    for (const engine::Selectable* s : go.getComponents<engine::Selectable>()) {
      if (s->enabled() && rect.width > 0 && rect.height > 0) {
        out.push_back({Drawn::Kind::Control, {path, rect}});
        break;
      }
    }
    if (const auto* image = go.getComponent<engine::Image>(); image && image->enabled()) {
      const std::string kind = image->sprite ? image->sprite->kind : std::string();
      // Both alphas count: 0.8 on the image and 0.5 on the sprite make 0.4, too faint for a cover.
      const float alpha = image->color.a * (image->sprite ? image->sprite->tint.a : 1.0f);
      if (wordPicture(kind) && alpha > 0.05f) {
        out.push_back({Drawn::Kind::Text, {path, rect}});
      } else if (solid(kind) && alpha >= 0.5f && (image->type != engine::Image::Type::Filled || image->fillAmount() > 0.999f)) {
        out.push_back({Drawn::Kind::Cover, {path, rect}});
      }
    }
    if (const auto* text = go.getComponent<engine::Text>();
        text && text->enabled() && text->color.a > 0.05f && !plain(*text).empty()) {
      // The font size is in canvas units, so the letters are measured in the unscaled rect and
      // only then converted and clipped.
      const Rect local = engine::RectTransform::computeRect(go, canvasSize);
      const Rect letters = toScreen(ink(*text, local));
      if (letters.width > 0 && letters.height > 0) out.push_back({Drawn::Kind::Text, {path, letters}, text->outline});
    }
    // Children come after their parent's own entries because they are painted over it.
    for (const engine::Transform* child : go.transform().children()) visit(child->gameObject(), path, go.name());
  }
};

}  // namespace

ScreenLayout layOut(const engine::Engine& engine, glm::vec2 screen) {
  std::vector<Drawn> drawn;
  for (const engine::Canvas* canvas : engine::Canvas::drawOrder(engine)) {
    // Each of the ad overlay's layers is a canvas of its own under its root.
    const engine::Transform* parent = canvas->gameObject().transform().parent();
    const bool adOverlay = parent && parent->gameObject().name() == "AdOverlay";
    Walk walk{canvas->canvasSize(screen), canvas->scaleFactor(screen), adOverlay, drawn, screen};
    walk.visit(canvas->gameObject(), "", "");
  }
  ScreenLayout layout;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Drawn& d = drawn[i];
    if (d.kind == Drawn::Kind::Banner) {
      layout.banners.push_back(d.element);
      continue;
    }
    if (d.kind == Drawn::Kind::Cover) continue;
    // A banner over a text hides it; over a control it is the fault below.
    const bool isText = d.kind == Drawn::Kind::Text;
    // A single later entry must contain the whole element; two covers hiding half each do not
    // count. The object's own picture and its descendants are exempt, or a button's background
    // would hide the button.
    const bool hidden = std::any_of(drawn.begin() + static_cast<std::ptrdiff_t>(i) + 1, drawn.end(), [&](const Drawn& later) {
      return (later.kind == Drawn::Kind::Cover || (isText && later.kind == Drawn::Kind::Banner)) &&
             later.element.path != d.element.path && !later.element.path.starts_with(d.element.path + "/") && contains(later.element.rect, d.element.rect);
    });
    if (hidden) continue;
    (d.kind == Drawn::Kind::Text ? layout.texts : layout.controls).push_back(d.element);
    if (isText && !d.outlined) {
      // Only covers painted earlier can serve as a backing, and the object's own image may be one,
      // since the walk records it before the text.
      const bool backed = std::any_of(drawn.begin(), drawn.begin() + static_cast<std::ptrdiff_t>(i), [&](const Drawn& earlier) {
        return earlier.kind == Drawn::Kind::Cover && contains(earlier.element.rect, d.element.rect);
      });
      if (!backed) layout.bare.push_back(d.element);
    }
    if (d.kind == Drawn::Kind::Control) {
      // A control is under a banner only when the banner is drawn after it.
      for (std::size_t j = i + 1; j < drawn.size(); ++j) {
        // Sharing a pixel or less on either axis is taken as touching, not covering.
        if (drawn[j].kind != Drawn::Kind::Banner) continue;
        const glm::vec2 s = shared(drawn[j].element.rect, d.element.rect);
        if (s.x > 1.0f && s.y > 1.0f) layout.covered.emplace_back(d.element.path, drawn[j].element.path);
      }
    }
  }
  return layout;
}

std::vector<std::string> ScreenLayout::faults() const {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const glm::vec2 s = shared(texts[i].rect, texts[j].rect);
      if (s.x > 1.0f && s.y > 1.0f) {
        out.push_back(fmt::format("texts overlap: {} and {} ({:.0f} x {:.0f} px)", texts[i].path, texts[j].path, s.x, s.y));
      }
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    for (std::size_t j = i + 1; j < controls.size(); ++j) {
      const std::string& a = controls[i].path;
      const std::string& b = controls[j].path;
      // The added slash keeps "Menu/Play" from passing as the parent of "Menu/Play2".
      if (b.starts_with(a + "/") || a.starts_with(b + "/")) continue;  // one is part of the other
      const glm::vec2 s = shared(controls[i].rect, controls[j].rect);
      if (s.x > 1.0f && s.y > 1.0f) out.push_back(fmt::format("controls overlap: {} and {} ({:.0f} x {:.0f} px)", a, b, s.x, s.y));
    }
  }
  // A text under a control that is not its own caption is hidden by it.
  for (const LaidOutElement& t : texts) {
    for (const LaidOutElement& c : controls) {
      if (t.path.starts_with(c.path + "/") || c.path.starts_with(t.path + "/")) continue;
      const glm::vec2 s = shared(t.rect, c.rect);
      if (s.x > 1.0f && s.y > 1.0f) out.push_back(fmt::format("text under a control: {} and {} ({:.0f} x {:.0f} px)", t.path, c.path, s.x, s.y));
    }
  }
  for (const LaidOutElement& t : bare) out.push_back(fmt::format("text over the scene with no panel and no outline: {}", t.path));
  for (const auto& [control, banner] : covered) out.push_back(fmt::format("control under a banner: {} under {}", control, banner));
  return out;
}

// Takes a bare name or the tail of a path, and returns the first match in paint order, or null.
// Hidden texts are not found. The pointer is into this layout's own list, so it must not outlive
// it.
const LaidOutElement* ScreenLayout::findText(const std::string& name) const {
  for (const LaidOutElement& t : texts) {
    if (t.path == name || t.path.ends_with("/" + name)) return &t;
  }
  return nullptr;
}

}  // namespace testing_support
