/*
 * Paints named interface sprites as vector shapes into an ImGui draw list, so no picture is looked
 * up here. The draw method rejects empty or fully transparent targets, then tests the name against
 * one kind after another; the first match paints and returns, and a name that matches nothing
 * becomes a plain filled rectangle. Simple kinds are painted in place, larger ones by the free
 * helpers, and lettering by the banner and countdown methods, which share the text painter. Later
 * shapes cover earlier ones, so each sprite goes from shadow to body to highlight. Nothing is
 * remembered between calls: moving sprites take their phase from the target's time.
 */
#include "desktop/SpritePainter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <imgui.h>

#include "desktop/Draw2D.h"
#include "desktop/TextPainter.h"

namespace desktop {

using namespace draw2d;

namespace {

constexpr std::array<std::string_view, 48> kShapes{
    "panel", "panel-flat", "button", "button-round", "circle", "ring", "bar", "frame", "glow",
    "gradient-top", "gradient-bottom", "vignette", "checker", "divider", "star", "star-empty", "coin", "lock",
    "lock-overlay", "logo", "gauge", "pedal-gas", "pedal-brake", "steer-left", "steer-right", "countdown-3",
    "countdown-2", "countdown-1", "countdown-go", "rounded", "tab", "badge", "shine", "flag", "dot", "bar-fill",
    "arrow", "card", "arrow-left", "arrow-right", "arrow-up", "arrow-down", "check", "knob", "highlight",
    "coin-burst", "boost-streaks",
};

/// A sprite's own colour when it is drawn untinted (white), else the tint:
/// a coin is gold unless the game paints it.
glm::vec4 own(glm::vec4 tint, glm::vec3 intrinsic) {
  // The threshold is 0.95 rather than 1, so a nearly white tint still counts as untinted. Alpha
  // plays no part in the test and is carried over: (1, 1, 1, 0.5) gives the intrinsic colour at
  // half opacity, while (0.9, 1, 1, 1) is used as it stands.
  const bool white = tint.r > 0.95f && tint.g > 0.95f && tint.b > 0.95f;
  return white ? glm::vec4(intrinsic, tint.a) : tint;
}

glm::vec2 centreOf(const SpritePainter::Target& t) { return (t.min + t.max) * 0.5f; }
glm::vec2 sizeOf(const SpritePainter::Target& t) { return t.max - t.min; }
// Round shapes and corner radii are sized from the shorter side, so they fit the box whichever way
// it is stretched.
float minSide(const SpritePainter::Target& t) { return std::min(t.max.x - t.min.x, t.max.y - t.min.y); }

void panel(ImDrawList& l, const SpritePainter::Target& t, bool flat) {
  // A panel that covers the screen has no visible edge, so it gets square corners and neither
  // shadow nor border.
  if (t.fillsScreen) {
    gradientBox(l, t.min, t.max, 0.0f, lighten(t.color, 0.04f), shade(t.color, 0.92f));
    return;
  }
  // The radius scales with the interface unit but is capped at 30% of the short side, so small
  // panels keep straight edges: a 200 by 40 panel at unit 1 gets min(14, 12) = 12.
  const float r = std::min(14.0f * t.unit, minSide(t) * 0.3f);
  if (!flat) softShadow(l, t.min, t.max, r, 6.0f * t.unit, 0.22f * t.color.a);
  gradientBox(l, t.min, t.max, r, lighten(t.color, 0.06f), shade(t.color, 0.88f));
  if (!flat) {
    const float w = std::max(1.0f, 1.5f * t.unit);
    l.AddRect(iv(t.min), iv(t.max), pack(glm::vec4(glm::vec3(shade(t.color, 0.6f)), 0.55f * t.color.a)), r, 0, w);
    // The light rim sits one line width inside the dark one. Its radius shrinks by the same width
    // so that the two curves stay parallel, and is held at zero when the line is wider than the
    // corner.
    l.AddRect(iv(t.min + glm::vec2(w)), iv(t.max - glm::vec2(w)), pack({1, 1, 1, 0.14f * t.color.a}), std::max(r - w, 0.0f),
              0, w);
  }
}

void button(ImDrawList& l, const SpritePainter::Target& t) {
  const glm::vec2 s = sizeOf(t);
  const float r = std::min(s.y * 0.3f, 22.0f * t.unit);
  // The lip is the strip of darker base left showing under the face, which makes the button look
  // raised. At unit 1 a button 60 high gets a radius of 18 and a lip of 4.8.
  const float lip = std::clamp(s.y * 0.08f, 2.0f, 6.0f * t.unit);
  softShadow(l, t.min, t.max, r, 5.0f * t.unit, 0.25f * t.color.a);
  // The base fills the whole box and must come before the face, which stops short of the bottom by
  // the lip and leaves this colour visible there.
  l.AddRectFilled(iv(t.min), iv(t.max), pack(shade(t.color, 0.62f)), r);
  const glm::vec2 faceMax = t.max - glm::vec2(0, lip);
  gradientBox(l, t.min, faceMax, r, lighten(t.color, 0.16f), shade(t.color, 0.94f));
  // Gloss over the upper half of the face.
  const glm::vec2 glossMax(faceMax.x - r * 0.3f, t.min.y + (faceMax.y - t.min.y) * 0.48f);
  l.AddRectFilled(iv(t.min + glm::vec2(r * 0.3f, 2.0f * t.unit)), iv(glossMax), pack({1, 1, 1, 0.16f * t.color.a}),
                  std::max(r - 2.0f, 0.0f), ImDrawFlags_RoundCornersTop);
  l.AddRect(iv(t.min), iv(t.max), pack(glm::vec4(glm::vec3(shade(t.color, 0.45f)), 0.5f * t.color.a)), r, 0,
            std::max(1.0f, t.unit));
}

void roundButton(ImDrawList& l, const SpritePainter::Target& t) {
  const glm::vec2 c = centreOf(t);
  const float r = minSide(t) * 0.5f;
  const float lip = std::clamp(r * 0.1f, 2.0f, 5.0f * t.unit);
  l.AddCircleFilled(iv(c + glm::vec2(0, lip * 1.6f)), r, pack({0, 0, 0, 0.22f * t.color.a}), 48);
  l.AddCircleFilled(iv(c), r, pack(shade(t.color, 0.6f)), 48);
  // The gradient is applied by recolouring vertices already in the list. The count is taken after
  // the shadow and rim and just before the white face, so only the face is recoloured; taking it
  // earlier would repaint the other two as well.
  const int first = vertexCount(l);
  // The face is moved up by half the lip and its radius reduced by the same amount, so its top
  // touches the rim's top and the whole lip shows at the bottom.
  l.AddCircleFilled(iv(c - glm::vec2(0, lip * 0.5f)), r - lip * 0.5f, pack(glm::vec4(1, 1, 1, t.color.a)), 48);
  verticalGradient(l, first, c.y - r, c.y + r, lighten(t.color, 0.18f), shade(t.color, 0.92f));
  l.AddCircle(iv(c), r, pack(glm::vec4(glm::vec3(shade(t.color, 0.45f)), 0.5f * t.color.a)), 48, std::max(1.0f, t.unit));
}

void coin(ImDrawList& l, glm::vec2 c, float r, glm::vec4 tint, float unit) {
  const glm::vec4 gold = own(tint, {1.0f, 0.8f, 0.2f});
  l.AddCircleFilled(iv(c + glm::vec2(0, r * 0.08f)), r, pack(shade(gold, 0.55f)), 40);
  // Marks where the face begins, so the gradient leaves the darker disc beneath it alone. The
  // inner ring, the star and the outline are added after the recolouring and so keep their own
  // colours.
  int first = vertexCount(l);
  l.AddCircleFilled(iv(c), r, pack(glm::vec4(1, 1, 1, gold.a)), 40);
  verticalGradient(l, first, c.y - r, c.y + r, lighten(gold, 0.35f), shade(gold, 0.85f));
  l.AddCircle(iv(c), r * 0.74f, pack(shade(gold, 0.7f)), 40, std::max(1.0f, r * 0.08f));
  // An embossed star in the middle.
  star(l, c, r * 0.45f, shade(gold, 0.8f), shade(gold, 0.65f), true, {0, 0, 0, 0}, 0.0f);
  l.AddCircle(iv(c), r, pack(shade(gold, 0.5f)), 40, std::max(1.0f, unit));
}

void padlock(ImDrawList& l, glm::vec2 c, float size, glm::vec4 color) {
  const float w = size * 0.62f, h = size * 0.48f;
  // The body hangs mostly below the centre to leave room for the shackle. For a size of 100 it is
  // 62 wide, from 4.8 above the centre to 43.2 below it, and the shackle's arc has a radius of
  // about 19.8.
  const glm::vec2 bodyMin(c.x - w * 0.5f, c.y - h * 0.1f), bodyMax(c.x + w * 0.5f, c.y + h * 0.9f);
  const float shackleR = w * 0.32f;
  // With y growing downwards, the angles from pi to two pi trace the upper half of the circle,
  // from left to right. The path therefore ends at the right leg, which the next point extends;
  // the left leg needs a line of its own.
  l.PathArcTo(iv(glm::vec2(c.x, bodyMin.y)), shackleR, glm::pi<float>(), glm::two_pi<float>(), 20);
  l.PathLineTo(iv(glm::vec2(c.x + shackleR, bodyMin.y + 2.0f)));
  l.PathStroke(pack(shade(color, 0.85f)), 0, size * 0.1f);
  l.AddLine(iv(glm::vec2(c.x - shackleR, bodyMin.y - 0.5f)), iv(glm::vec2(c.x - shackleR, bodyMin.y + 2.0f)),
            pack(shade(color, 0.85f)), size * 0.1f);
  // Drawn after the shackle so that the body hides the ends of both legs, which reach 2 pixels
  // into it.
  gradientBox(l, bodyMin, bodyMax, size * 0.07f, lighten(color, 0.1f), shade(color, 0.8f));
  const glm::vec2 hole(c.x, bodyMin.y + h * 0.42f);
  const glm::vec4 dark(0.1f, 0.1f, 0.12f, color.a);
  l.AddCircleFilled(iv(hole), size * 0.06f, pack(dark), 16);
  l.AddRectFilled(iv(hole + glm::vec2(-size * 0.025f, 0)), iv(hole + glm::vec2(size * 0.025f, size * 0.13f)), pack(dark));
}

void pedal(ImDrawList& l, const SpritePainter::Target& t, bool gas) {
  const glm::vec2 s = sizeOf(t);
  // An untinted pedal is green for gas and red for brake; a tint from the game replaces either.
  const glm::vec4 base = own(t.color, gas ? glm::vec3(0.32f, 0.8f, 0.38f) : glm::vec3(0.9f, 0.28f, 0.24f));
  const float r = std::min(s.x, s.y) * 0.18f;
  softShadow(l, t.min, t.max, r, 5.0f * t.unit, 0.25f * t.color.a);
  gradientBox(l, t.min, t.max, r, lighten(base, 0.15f), shade(base, 0.75f));
  // Rubber grooves across the pedal.
  const int grooves = gas ? 6 : 4;
  for (int i = 1; i <= grooves; ++i) {
    // Dividing by one more than the number of grooves spaces them evenly and keeps them off both
    // edges: a gas pedal 70 high has grooves at 10, 20 and so on up to 60.
    const float y = t.min.y + s.y * static_cast<float>(i) / static_cast<float>(grooves + 1);
    l.AddLine(ImVec2(t.min.x + s.x * 0.18f, y), ImVec2(t.max.x - s.x * 0.18f, y), pack(glm::vec4(0, 0, 0, 0.3f * base.a)),
              std::max(2.0f, s.y * 0.025f));
  }
  l.AddRect(iv(t.min), iv(t.max), pack(glm::vec4(1, 1, 1, 0.35f * base.a)), r, 0, std::max(1.5f, t.unit * 2.0f));
}

void steer(ImDrawList& l, const SpritePainter::Target& t, bool left) {
  SpritePainter::Target bg = t;
  // The tint multiplies the dark disc colour, alpha included, so a white tint leaves a disc at 55%
  // opacity and a fading tint fades it in step with the arrow.
  bg.color = glm::vec4(0.12f, 0.14f, 0.18f, 0.55f) * t.color;
  const glm::vec2 c = centreOf(t);
  const float r = minSide(t) * 0.5f;
  l.AddCircleFilled(iv(c), r, pack(bg.color), 48);
  l.AddCircle(iv(c), r - 1.0f, pack(glm::vec4(1, 1, 1, 0.45f * t.color.a)), 48, std::max(1.5f, t.unit * 2.0f));
  // The sign mirrors the arrow: the tip lies half a radius towards the chosen side, and the two
  // base corners 0.3 of a radius towards the other.
  const float d = left ? -1.0f : 1.0f;
  const ImVec2 tip(c.x + d * r * 0.5f, c.y), a(c.x - d * r * 0.3f, c.y - r * 0.45f), b(c.x - d * r * 0.3f, c.y + r * 0.45f);
  l.AddTriangleFilled(tip, a, b, pack(glm::vec4(1, 1, 1, 0.92f) * t.color));
}

void gauge(ImDrawList& l, const SpritePainter::Target& t) {
  const glm::vec2 c = centreOf(t);
  const float r = minSide(t) * 0.46f;
  l.AddCircleFilled(iv(c), r * 1.06f, pack(glm::vec4(0.05f, 0.06f, 0.08f, 0.6f * t.color.a)), 48);
  // The scale runs from 135 to 405 degrees, a sweep of 270 degrees. As y grows downwards, it
  // starts at the lower left, passes over the top and ends at the lower right, leaving the gap at
  // the bottom.
  const float a0 = glm::pi<float>() * 0.75f, a1 = glm::pi<float>() * 2.25f;
  arc(l, c, r * 0.88f, a0, a1, glm::vec4(1, 1, 1, 0.25f) * t.color, r * 0.12f);
  // The bound is inclusive, so ten intervals of 27 degrees give eleven ticks, one at each end of
  // the arc; tick 5 falls at 270 degrees, straight up.
  for (int i = 0; i <= 10; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / 10.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    l.AddLine(iv(c + d * r * 0.68f), iv(c + d * r * 0.78f), pack(glm::vec4(1, 1, 1, 0.8f) * t.color), std::max(1.5f, r * 0.03f));
  }
}

void flag(ImDrawList& l, const SpritePainter::Target& t) {
  const float k = minSide(t);
  // Everything is placed within a centred square of the short side, so the flag keeps its
  // proportions in a stretched box.
  const glm::vec2 o = centreOf(t) - glm::vec2(k * 0.5f);
  l.AddLine(iv(o + glm::vec2(k * 0.18f, k * 0.1f)), iv(o + glm::vec2(k * 0.18f, k * 0.95f)), pack(glm::vec4(0.85f, 0.85f, 0.9f, 1) * t.color),
            std::max(2.0f, k * 0.06f));
  const int cols = 5, rows = 4;
  const glm::vec2 fmin = o + glm::vec2(k * 0.21f, k * 0.12f);
  const glm::vec2 cell(k * 0.7f / cols, k * 0.45f / rows);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const glm::vec4 c = ((x + y) % 2 == 0) ? glm::vec4(1, 1, 1, 1) : glm::vec4(0.08f, 0.08f, 0.1f, 1);
      // The offset depends on the column alone, so each column of cells shifts as one piece and
      // the cloth ripples along its length. It does not use the time, so the flag stands still.
      const float wave = std::sin(static_cast<float>(x) * 0.9f) * k * 0.03f;
      const glm::vec2 p = fmin + glm::vec2(static_cast<float>(x), static_cast<float>(y)) * cell + glm::vec2(0, wave);
      // Each cell is half a pixel larger than its step, overlapping its neighbours so that no
      // seams show between them.
      l.AddRectFilled(iv(p), iv(p + cell + glm::vec2(0.5f)), pack(c * t.color));
    }
  }
}

// A colour that fades from each edge of the box towards its middle, `depth` deep.
void edgeFade(ImDrawList& l, glm::vec2 min, glm::vec2 max, glm::vec4 color, float depth) {
  // The transparent end keeps the same red, green and blue, so only the opacity changes across the
  // fade and the colour does not drift towards black.
  const ImU32 edge = pack(color), none = pack(glm::vec4(glm::vec3(color), 0.0f));
  l.AddRectFilledMultiColor(iv(min), ImVec2(max.x, min.y + depth), edge, edge, none, none);
  l.AddRectFilledMultiColor(ImVec2(min.x, max.y - depth), iv(max), none, none, edge, edge);
  // ImGui takes the corner colours clockwise from the upper left, hence the different order for
  // the side strips. These overlap the top and bottom strips, so the tint builds up in the
  // corners.
  l.AddRectFilledMultiColor(iv(min), ImVec2(min.x + depth, max.y), edge, none, none, edge);
  l.AddRectFilledMultiColor(ImVec2(max.x - depth, min.y), iv(max), none, edge, edge, none);
}

}  // namespace

bool SpritePainter::isRound(std::string_view kind) {
  // The prefix with its hyphen takes in the round arrow buttons but not plain "arrow", which is a
  // bare triangle.
  return kind == "circle" || kind == "ring" || kind == "knob" || kind == "coin-burst" || kind.starts_with("arrow-") || kind == "button-round" || kind == "coin" || kind == "dot" ||
         kind == "glow" || kind == "gauge" || kind == "badge" || kind == "steer-left" || kind == "steer-right";
}

bool SpritePainter::knows(std::string_view kind) {
  // Prefixed names are accepted whatever follows the prefix, so true here does not promise that
  // the glyph painter has a picture for that suffix.
  if (kind.starts_with("glyph-")) return true;
  if (kind.starts_with("icon-") || kind.starts_with("stunt-") || kind.starts_with("message-")) return true;
  return std::find(kShapes.begin(), kShapes.end(), kind) != kShapes.end();
}

void SpritePainter::draw(ImDrawList& l, std::string_view kind, const Target& t) const {
  // Inverted or zero-sized boxes stop here, so the painters below can rely on a positive width and
  // height when they divide or scale by them.
  if (t.max.x <= t.min.x || t.max.y <= t.min.y || t.color.a <= 0.0f) return;
  const glm::vec2 c = centreOf(t);
  const float m = minSide(t);

  if (kind == "panel" || kind == "card") return panel(l, t, false);
  if (kind == "panel-flat" || kind == "rounded") {
    l.AddRectFilled(iv(t.min), iv(t.max), pack(t.color), std::min(12.0f * t.unit, m * 0.3f));
    return;
  }
  if (kind == "button" || kind == "tab") return button(l, t);
  if (kind == "button-round") return roundButton(l, t);
  if (kind == "circle" || kind == "dot" || kind == "badge") {
    l.AddCircleFilled(iv(c), m * 0.5f, pack(t.color), 48);
    if (kind == "badge") l.AddCircle(iv(c), m * 0.5f - 1.0f, pack(glm::vec4(1, 1, 1, 0.8f * t.color.a)), 48, std::max(1.5f, m * 0.08f));
    return;
  }
  if (kind == "ring") {
    l.AddCircle(iv(c), m * 0.44f, pack(t.color), 64, m * 0.12f);
    return;
  }
  if (kind == "bar" || kind == "bar-fill") {
    // A radius of half the short side turns the ends of the bar into semicircles.
    l.AddRectFilled(iv(t.min), iv(t.max), pack(t.color), m * 0.5f);
    if (kind == "bar-fill") {
      l.AddRectFilled(iv(t.min + glm::vec2(m * 0.2f, m * 0.12f)), iv(glm::vec2(t.max.x - m * 0.2f, t.min.y + m * 0.4f)),
                      pack({1, 1, 1, 0.25f * t.color.a}), m * 0.2f);
    }
    return;
  }
  if (kind == "frame") {
    l.AddRect(iv(t.min), iv(t.max), pack(t.color), std::min(12.0f * t.unit, m * 0.3f), 0, std::max(2.0f, 3.0f * t.unit));
    return;
  }
  if (kind == "glow" || kind == "shine") return glow(l, c, m * 0.5f, t.color);
  if (kind == "gradient-top" || kind == "gradient-bottom") {
    const ImU32 solid = pack(t.color), none = pack(glm::vec4(glm::vec3(t.color), 0.0f));
    const bool top = kind == "gradient-top";
    l.AddRectFilledMultiColor(iv(t.min), iv(t.max), top ? solid : none, top ? solid : none, top ? none : solid, top ? none : solid);
    return;
  }
  if (kind == "vignette") return edgeFade(l, t.min, t.max, t.color, m * 0.35f);
  if (kind == "checker") {
    // Four cells span the short side, but none is smaller than 4 pixels: a side of 100 gives cells
    // of 25, a side of 10 gives 4 instead of 2.5. The minimum also bounds how many rectangles a
    // tiny box can produce.
    const float cell = std::max(m / 4.0f, 4.0f);
    // The last cells of a row or column can reach past the box, so they are clipped to it.
    // Intersecting with the current clip keeps any enclosing limit, and the matching pop must run
    // before returning.
    l.PushClipRect(iv(t.min), iv(t.max), true);
    for (float y = t.min.y, row = 0; y < t.max.y; y += cell, ++row) {
      // Odd rows start one cell further in, and each step skips a cell, so only the coloured
      // squares are drawn and the background shows through the rest.
      for (float x = t.min.x + (static_cast<int>(row) % 2) * cell; x < t.max.x; x += 2 * cell) {
        l.AddRectFilled(ImVec2(x, y), ImVec2(x + cell, y + cell), pack(t.color));
      }
    }
    l.PopClipRect();
    return;
  }
  if (kind == "divider") {
    l.AddRectFilledMultiColor(iv(t.min), iv(t.max), pack(glm::vec4(glm::vec3(t.color), 0.0f)), pack(t.color), pack(t.color),
                              pack(glm::vec4(glm::vec3(t.color), 0.0f)));
    return;
  }
  if (kind == "arrow") {
    l.AddTriangleFilled(ImVec2(t.max.x, c.y), iv(t.min), ImVec2(t.min.x, t.max.y), pack(t.color));
    return;
  }
  if (kind == "star" || kind == "star-empty") {
    const float r = m * 0.5f;
    if (kind == "star") {
      const glm::vec4 gold = own(t.color, {1.0f, 0.82f, 0.18f});
      // A dark star slightly lower than the main one serves as its shadow, so it has to be drawn
      // first.
      star(l, c + glm::vec2(0, r * 0.06f), r, shade(gold, 0.4f), shade(gold, 0.4f), true, {0, 0, 0, 0}, 0);
      star(l, c, r * 0.96f, lighten(gold, 0.45f), shade(gold, 0.88f), true, shade(gold, 0.55f), std::max(1.0f, r * 0.06f));
    } else {
      const glm::vec4 grey = glm::vec4(0.25f, 0.27f, 0.3f, 0.75f) * t.color;
      star(l, c, r * 0.96f, grey, shade(grey, 0.8f), true, glm::vec4(0.6f, 0.62f, 0.66f, 0.9f * t.color.a), std::max(1.0f, r * 0.06f));
    }
    return;
  }
  if (kind == "coin") return coin(l, c, m * 0.46f, t.color, t.unit);
  if (kind == "lock") return padlock(l, c, m, glm::vec4(0.92f, 0.92f, 0.95f, 1.0f) * t.color);
  if (kind == "lock-overlay") {
    l.AddRectFilled(iv(t.min), iv(t.max), pack(glm::vec4(0.03f, 0.04f, 0.06f, 0.62f * t.color.a)), std::min(14.0f * t.unit, m * 0.3f));
    padlock(l, c, m * 0.42f, glm::vec4(0.95f, 0.95f, 0.97f, t.color.a));
    return;
  }
  if (kind == "logo") {
    // The banner method compares against exactly these words to leave out the exclamation mark, so
    // a change here needs the same change there.
    return banner(l, "stunt drive", t, glm::vec4(1.0f, 0.9f, 0.25f, 1.0f) * t.color, glm::vec4(1.0f, 0.45f, 0.08f, 1.0f) * t.color);
  }
  if (kind == "gauge") return gauge(l, t);
  if (kind == "pedal-gas" || kind == "pedal-brake") return pedal(l, t, kind == "pedal-gas");
  if (kind == "steer-left" || kind == "steer-right") return steer(l, t, kind == "steer-left");
  if (kind == "flag") return flag(l, t);
  // The prefix is ten characters long, so "countdown-go" passes on "go".
  if (kind.starts_with("countdown-")) return countdown(l, kind.substr(10), t);
  if (kind.starts_with("stunt-") || kind.starts_with("message-")) {
    // Cuts after the first hyphen only, which serves both prefixes: "stunt-double-flip" leaves
    // "double-flip", and the banner turns the remaining hyphen into a space. The prefix test
    // ensures that a hyphen is found.
    const std::string_view words = kind.substr(kind.find('-') + 1);
    return banner(l, words, t, glm::vec4(1.0f, 0.95f, 0.35f, 1.0f) * t.color, glm::vec4(1.0f, 0.5f, 0.1f, 1.0f) * t.color);
  }
  if (kind.starts_with("glyph-")) return glyph(l, kind.substr(6), t);
  if (kind.starts_with("icon-")) {
    // A badge in the colour with the pictogram on it, light on dark or dark on light.
    const float r = std::min(16.0f * t.unit, m * 0.28f);
    softShadow(l, t.min, t.max, r, 4.0f * t.unit, 0.25f * t.color.a);
    gradientBox(l, t.min, t.max, r, lighten(t.color, 0.12f), shade(t.color, 0.9f));
    l.AddRect(iv(t.min), iv(t.max), pack({1, 1, 1, 0.18f * t.color.a}), r, 0, std::max(1.0f, 1.5f * t.unit));
    // Weighs the channels by how bright they look, to choose a pictogram that stands out. A yellow
    // of (1, 0.86, 0.15) comes to about 0.84 and gets a dark one; a red of (0.9, 0.28, 0.24) comes
    // to about 0.41 and gets a white one.
    const bool light = 0.2126f * t.color.r + 0.7152f * t.color.g + 0.0722f * t.color.b > 0.7f;
    Target inner = t;
    inner.min = c - glm::vec2(m * 0.34f);
    inner.max = c + glm::vec2(m * 0.34f);
    // A white pictogram is made somewhat more opaque than its badge, so it stays readable on a
    // faded one: alpha 0.5 becomes 0.7, and the minimum stops it at 1.
    inner.color = light ? glm::vec4(0.12f, 0.13f, 0.16f, t.color.a) : glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, t.color.a * 1.4f));
    return glyph(l, kind.substr(5), inner);
  }
  if (kind == "arrow-left" || kind == "arrow-right" || kind == "arrow-up" || kind == "arrow-down") {
    const float r = m * 0.5f;
    l.AddCircleFilled(iv(c + glm::vec2(0, r * 0.06f)), r, pack({0, 0, 0, 0.25f * t.color.a}), 48);
    // Counted after the shadow is in the list, so that the gradient recolours the disc alone.
    const int first = vertexCount(l);
    l.AddCircleFilled(iv(c), r, pack(glm::vec4(1, 1, 1, t.color.a)), 48);
    verticalGradient(l, first, c.y - r, c.y + r, lighten(t.color, 0.12f), shade(t.color, 0.9f));
    l.AddCircle(iv(c), r - 1.0f, pack({1, 1, 1, 0.4f * t.color.a}), 48, std::max(1.5f, 2.0f * t.unit));
    Target inner = t;
    inner.min = c - glm::vec2(r * 0.62f);
    inner.max = c + glm::vec2(r * 0.62f);
    inner.color = glm::vec4(1.0f, 1.0f, 1.0f, std::min(1.0f, t.color.a * 1.4f));
    // The whole name is passed on, unlike the icon and glyph kinds, which strip their prefix
    // first.
    return glyph(l, kind, inner);
  }
  if (kind == "check") return glyph(l, "check", t);
  if (kind == "knob") {
    const float r = m * 0.5f;
    l.AddCircleFilled(iv(c + glm::vec2(0, r * 0.12f)), r, pack({0, 0, 0, 0.3f * t.color.a}), 32);
    const int first = vertexCount(l);
    l.AddCircleFilled(iv(c), r, pack(glm::vec4(1, 1, 1, t.color.a)), 32);
    verticalGradient(l, first, c.y - r, c.y + r, t.color, shade(t.color, 0.82f));
    l.AddCircle(iv(c), r, pack(glm::vec4(glm::vec3(shade(t.color, 0.55f)), t.color.a)), 32, std::max(1.0f, r * 0.08f));
    return;
  }
  if (kind == "highlight") {
    // A glowing frame that breathes, around whatever is chosen.
    const float pulse = 0.75f + 0.25f * std::sin(t.time * 5.0f);
    const float r = std::min(18.0f * t.unit, m * 0.3f);
    // Three faint frames go from the widest to the narrowest, 9, 6 and 3 units outside the box,
    // their radii growing by the same distance to stay concentric. The highlight thus paints
    // beyond its target, and a tight clip rectangle would cut the glow off.
    for (int i = 3; i >= 1; --i) {
      const float g = static_cast<float>(i) * 3.0f * t.unit;
      l.AddRect(iv(t.min - glm::vec2(g)), iv(t.max + glm::vec2(g)), pack(glm::vec4(glm::vec3(t.color), t.color.a * 0.18f * pulse)), r + g, 0,
                3.0f * t.unit);
    }
    l.AddRect(iv(t.min), iv(t.max), pack(glm::vec4(glm::vec3(t.color), t.color.a * pulse)), r, 0, std::max(2.0f, 4.0f * t.unit));
    return;
  }
  if (kind == "coin-burst") {
    const float r = m * 0.5f;
    glow(l, c, r * 1.1f, glm::vec4(1.0f, 0.85f, 0.3f, 0.8f * t.color.a));
    for (int i = 0; i < 8; ++i) {
      // The eight coins stand 45 degrees apart and share one phase, so the ring turns as a whole
      // by 1.5 radians per unit of time.
      const float a = t.time * 1.5f + glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
      // With the orbit at 0.72 of the radius and coins of 0.16, the ring reaches 0.88 and stays
      // inside the box; the central coin, at 0.34, leaves a gap before the ring's inner edge at
      // 0.56.
      coin(l, c + glm::vec2(std::cos(a), std::sin(a)) * r * 0.72f, r * 0.16f, t.color, t.unit);
    }
    coin(l, c, r * 0.34f, t.color, t.unit);
    return;
  }
  if (kind == "boost-streaks") {
    // The tint at the screen's edges; the streaks are the boost screen effect's.
    return edgeFade(l, t.min, t.max, t.color, m * 0.28f);
  }
  l.AddRectFilled(iv(t.min), iv(t.max), pack(t.color));
}

void SpritePainter::banner(ImDrawList& l, std::string_view words, const Target& t, glm::vec4 top, glm::vec4 bottom) const {
  std::string text(words);
  // Hyphens and underscores become spaces and letters become capitals, so "double-flip" reads
  // "DOUBLE FLIP!" once the mark is added. The cast to unsigned char is needed because toupper is
  // undefined for negative values other than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](char ch) {
    return ch == '-' || ch == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  });
  // A stunt is shouted; the logo is not.
  if (words != "stunt drive" && !text.empty() && text.back() != '!') text.push_back('!');
  const glm::vec2 s = sizeOf(t);
  // As big as the height allows, then shrunk until it fits the width.
  TextPainter::Style style;
  style.bold = true;
  style.rich = false;
  style.wrap = false;
  style.scale = 1.0f;
  style.size = s.y * 0.72f;
  const float w = text_.measure(text, style).x;
  // The text is measured once at the height-based size and then scaled in proportion. In a box 300
  // by 100 the size starts at 72; a measured width of 400 exceeds the limit of 288, so the size
  // becomes 72 * 288 / 400 = 51.84. Outline and shadow are derived afterwards, so they follow the
  // final size.
  if (w > s.x * 0.96f && w > 0.0f) style.size *= s.x * 0.96f / w;
  style.alignment = engine::Text::Alignment::MiddleCenter;
  style.outline = std::max(1.5f, style.size * 0.07f);
  style.outlineColor = glm::vec4(0.22f, 0.08f, 0.02f, top.a);
  style.shadow = std::max(2.0f, style.size * 0.08f);
  style.color = glm::vec4(1, 1, 1, top.a);
  // Outline and shadow first, then recolour only the face with the gradient.
  TextPainter::Style back = style;
  back.color = glm::vec4(0, 0, 0, 0);
  text_.draw(l, text, t.min, t.max, back);
  // Everything added from here on is the face, so the outline and shadow of the first pass escape
  // the gradient. The second pass switches both off for the same reason, and must use the same
  // size and alignment to land exactly on the first.
  const int face = vertexCount(l);
  TextPainter::Style front = style;
  front.outline = 0.0f;
  front.shadow = 0.0f;
  text_.draw(l, text, t.min, t.max, front);
  const glm::vec2 c = centreOf(t);
  verticalGradient(l, face, c.y - style.size * 0.4f, c.y + style.size * 0.4f, top, bottom);
}

void SpritePainter::countdown(ImDrawList& l, std::string_view which, const Target& t) const {
  struct Step {
    std::string_view kind;
    std::string_view text;
    glm::vec4 color;
  };
  // Red, amber, yellow, then green for go.
  static constexpr std::array<Step, 5> kSteps{{
      {"3", "3", {0.95f, 0.28f, 0.22f, 1.0f}}, {"2", "2", {1.0f, 0.6f, 0.12f, 1.0f}}, {"1", "1", {1.0f, 0.86f, 0.15f, 1.0f}},
      {"0", "0", {0.35f, 0.9f, 0.35f, 1.0f}}, {"go", "GO!", {0.35f, 0.9f, 0.35f, 1.0f}},
  }};
  // Starts at the last step, so a suffix that matches none of the steps shows "GO!" and the
  // pointer is never null.
  const Step* step = &kSteps.back();
  for (const Step& s : kSteps) {
    if (s.kind == which) step = &s;
  }
  const std::string_view text = step->text;
  glm::vec4 color = step->color;
  // An untinted sprite takes the step's colour and any other tint replaces it. Either way the
  // alpha comes from the target, so the whole sign fades together.
  color = own(t.color, glm::vec3(color));
  const glm::vec2 c = centreOf(t);
  const float m = minSide(t);
  glow(l, c, m * 0.62f, color);
  l.AddCircleFilled(iv(c), m * 0.44f, pack(glm::vec4(0.06f, 0.07f, 0.1f, 0.55f * color.a)), 64);
  l.AddCircle(iv(c), m * 0.44f, pack(color), 64, std::max(2.0f, m * 0.045f));
  TextPainter::Style style;
  style.bold = true;
  style.rich = false;
  style.wrap = false;
  // Text longer than one character gets a smaller size to fit inside the ring: with a short side
  // of 100, a digit is 62 high and "GO!" is 42.
  style.size = text.size() > 1 ? m * 0.42f : m * 0.62f;
  style.alignment = engine::Text::Alignment::MiddleCenter;
  style.outline = std::max(2.0f, style.size * 0.06f);
  style.outlineColor = glm::vec4(0.05f, 0.05f, 0.08f, color.a);
  style.color = glm::vec4(1, 1, 1, color.a);
  TextPainter::Style back = style;
  back.color = glm::vec4(0.0f);
  text_.draw(l, text, t.min, t.max, back);
  const int face = vertexCount(l);
  // The outline is cleared only after the back style was copied, so the first pass still draws it
  // and this one adds just the face for the gradient to recolour.
  style.outline = 0.0f;
  text_.draw(l, text, t.min, t.max, style);
  verticalGradient(l, face, c.y - style.size * 0.4f, c.y + style.size * 0.4f, lighten(color, 0.55f), color);
}

}  // namespace desktop
