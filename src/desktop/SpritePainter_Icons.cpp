// The pictograms of the icon-<name> and glyph-<name> sprites: flat shapes in the sprite's colour with a soft
// drop shadow, drawn in a square centred in the rect.

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <imgui.h>

#include "desktop/Draw2D.h"
#include "desktop/SpritePainter.h"
#include "desktop/TextPainter.h"

namespace desktop {

using namespace draw2d;

namespace {

/// Maps the icon's unit square (x right, y down, 0..1) onto the rect.
struct Frame {
  // Top-left corner of the square in pixels, with k as its side. One k serves both axes, so shapes
  // keep their proportions in a wide or tall rect. With origin (100, 50) and k 40, p(0.5, 0.25)
  // gives pixel (120, 60).
  glm::vec2 origin;
  float k;
  ImVec2 p(float x, float y) const { return ImVec2(origin.x + x * k, origin.y + y * k); }
  glm::vec2 g(float x, float y) const { return origin + glm::vec2(x, y) * k; }
  // Scales a length, such as a radius or stroke width, so unlike p() and g() it leaves the origin
  // out.
  float s(float v) const { return v * k; }
};

// Turns each point about the square's middle (0.5, 0.5). As y grows downwards, a positive angle
// turns clockwise on screen: at half pi the tip (0.86, 0.5) lands on (0.5, 0.86), so the arrow
// points down.
void arrow(ImDrawList& l, const Frame& f, ImU32 c, float angle) {
  // An arrow pointing right, turned by `angle`.
  const float ca = std::cos(angle), sa = std::sin(angle);
  auto at = [&](float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.5f;
    return f.p(0.5f + dx * ca - dy * sa, 0.5f + dx * sa + dy * ca);
  };
  l.AddTriangleFilled(at(0.86f, 0.5f), at(0.5f, 0.16f), at(0.5f, 0.84f), c);
  // The shaft runs to 0.52 while the head starts at 0.5; the small overlap keeps a seam from
  // showing between them.
  const ImVec2 q[4] = {at(0.14f, 0.38f), at(0.52f, 0.38f), at(0.52f, 0.62f), at(0.14f, 0.62f)};
  l.AddConvexPolyFilled(q, 4, c);
}

// Stays left of 0.52, which leaves the right side of the square to the caller for sound waves or a
// cross. The cone starts at 0.28, just inside the body, so that the two parts join without a gap.
void speaker(ImDrawList& l, const Frame& f, ImU32 c) {
  const ImVec2 body[4] = {f.p(0.12f, 0.38f), f.p(0.3f, 0.38f), f.p(0.3f, 0.62f), f.p(0.12f, 0.62f)};
  l.AddConvexPolyFilled(body, 4, c);
  const ImVec2 cone[4] = {f.p(0.28f, 0.38f), f.p(0.52f, 0.16f), f.p(0.52f, 0.84f), f.p(0.28f, 0.62f)};
  l.AddConvexPolyFilled(cone, 4, c);
}

}  // namespace

void SpritePainter::glyph(ImDrawList& l, std::string_view name, const Target& t) const {
  // The shorter side decides the icon's size: a 200 x 80 rect gives an 80 pixel square with 60
  // pixels free on its left and right.
  const float k = std::min(t.max.x - t.min.x, t.max.y - t.min.y);
  const glm::vec2 centre = (t.min + t.max) * 0.5f;

  // Draws the whole pictogram once, in the frame and colour it is given, so that the shadow and
  // the face come from the same shapes. Details in a fixed dark tone must take their alpha from
  // `colour`, or they would stay visible while the sprite fades out.
  auto body = [&](const Frame& f, glm::vec4 colour) {
    const ImU32 c = pack(colour);
    const float w = f.s(0.11f);  // stroke width
    if (name == "pause") {
      l.AddRectFilled(f.p(0.24f, 0.18f), f.p(0.42f, 0.82f), c, f.s(0.04f));
      l.AddRectFilled(f.p(0.58f, 0.18f), f.p(0.76f, 0.82f), c, f.s(0.04f));
    } else if (name == "play") {
      l.AddTriangleFilled(f.p(0.28f, 0.16f), f.p(0.84f, 0.5f), f.p(0.28f, 0.84f), c);
    } else if (name == "home") {
      l.AddTriangleFilled(f.p(0.5f, 0.12f), f.p(0.9f, 0.5f), f.p(0.1f, 0.5f), c);
      l.AddRectFilled(f.p(0.22f, 0.46f), f.p(0.78f, 0.88f), c);
      // The door is painted over the wall in a dark tone rather than cut out, so it has to come
      // after the wall.
      l.AddRectFilled(f.p(0.42f, 0.62f), f.p(0.58f, 0.88f), pack(glm::vec4(0.1f, 0.12f, 0.16f, colour.a * 0.8f)));
    } else if (name == "restart" || name == "retry" || name == "reset" || name == "rotate") {
      const glm::vec2 c0 = f.g(0.5f, 0.52f);
      const float r = f.s(0.3f);
      // The arc starts at about -61 degrees, right of the top, and runs clockwise to 261 degrees,
      // which leaves a gap of some 38 degrees for the arrow head. PathArcTo only collects points;
      // PathStroke draws them and empties the path for the next shape.
      l.PathArcTo(iv(c0), r, -glm::half_pi<float>() + 0.5f, glm::pi<float>() * 1.45f, 32);
      l.PathStroke(c, 0, w);
      // Must equal the start angle of the arc above, as the arrow head is placed on that end of
      // the stroke.
      const float a = -glm::half_pi<float>() + 0.5f;
      const glm::vec2 tip = c0 + r * glm::vec2(std::cos(a), std::sin(a));
      l.AddTriangleFilled(iv(tip + glm::vec2(f.s(0.2f), 0)), iv(tip + glm::vec2(-f.s(0.04f), -f.s(0.16f))),
                          iv(tip + glm::vec2(-f.s(0.04f), f.s(0.16f))), c);
    } else if (name == "settings" || name == "gear") {
      const glm::vec2 c0 = f.g(0.5f, 0.5f);
      for (int i = 0; i < 8; ++i) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        // d points outwards along the tooth and n lies across it. The half width shrinks from 0.07
        // at the root to 0.06 at the end, which tapers the tooth.
        const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        const ImVec2 q[4] = {iv(c0 + d * f.s(0.26f) - n * f.s(0.07f)), iv(c0 + d * f.s(0.42f) - n * f.s(0.06f)),
                             iv(c0 + d * f.s(0.42f) + n * f.s(0.06f)), iv(c0 + d * f.s(0.26f) + n * f.s(0.07f))};
        l.AddConvexPolyFilled(q, 4, c);
      }
      // A radius of 0.22 with a stroke of 0.14 covers about 0.15 to 0.29, so the ring overlaps the
      // tooth roots at 0.26 and leaves the hub open.
      l.AddCircle(iv(c0), f.s(0.22f), c, 32, f.s(0.14f));
    } else if (name == "sound" || name == "sound-on") {
      speaker(l, f, c);
      // Both waves share one centre and open to the right, about 46 degrees to either side. Each
      // needs its own stroke call, otherwise the two arcs would be joined into one line.
      l.PathArcTo(iv(f.g(0.5f, 0.5f)), f.s(0.16f), -0.8f, 0.8f, 12);
      l.PathStroke(c, 0, f.s(0.07f));
      l.PathArcTo(iv(f.g(0.5f, 0.5f)), f.s(0.3f), -0.85f, 0.85f, 16);
      l.PathStroke(c, 0, f.s(0.07f));
    } else if (name == "sound-off" || name == "mute") {
      speaker(l, f, c);
      l.AddLine(f.p(0.62f, 0.36f), f.p(0.88f, 0.64f), c, f.s(0.08f));
      l.AddLine(f.p(0.88f, 0.36f), f.p(0.62f, 0.64f), c, f.s(0.08f));
    } else if (name == "music") {
      l.AddCircleFilled(f.p(0.3f, 0.74f), f.s(0.12f), c, 20);
      l.AddCircleFilled(f.p(0.72f, 0.66f), f.s(0.12f), c, 20);
      l.AddLine(f.p(0.4f, 0.74f), f.p(0.4f, 0.2f), c, f.s(0.06f));
      l.AddLine(f.p(0.82f, 0.66f), f.p(0.82f, 0.12f), c, f.s(0.06f));
      // The beam's ends at 0.37 and 0.85 match the outer edges of the stems, which are 0.06 wide
      // and centred on 0.4 and 0.82.
      const ImVec2 beam[4] = {f.p(0.37f, 0.18f), f.p(0.85f, 0.08f), f.p(0.85f, 0.2f), f.p(0.37f, 0.3f)};
      l.AddConvexPolyFilled(beam, 4, c);
    } else if (name == "back" || name == "arrow-left") {
      arrow(l, f, c, glm::pi<float>());
    } else if (name == "arrow-right" || name == "next") {
      arrow(l, f, c, 0.0f);
    } else if (name == "arrow-up") {
      // Negative because y grows downwards: a quarter turn anticlockwise points up.
      arrow(l, f, c, -glm::half_pi<float>());
    } else if (name == "arrow-down") {
      arrow(l, f, c, glm::half_pi<float>());
    } else if (name == "close" || name == "x") {
      l.AddLine(f.p(0.22f, 0.22f), f.p(0.78f, 0.78f), c, f.s(0.13f));
      l.AddLine(f.p(0.78f, 0.22f), f.p(0.22f, 0.78f), c, f.s(0.13f));
    } else if (name == "check") {
      const ImVec2 pts[3] = {f.p(0.16f, 0.52f), f.p(0.4f, 0.76f), f.p(0.86f, 0.26f)};
      // Flags of 0 keep the line open; a closed one would join the ends of the tick into a
      // triangle.
      l.AddPolyline(pts, 3, c, 0, f.s(0.13f));
    } else if (name == "lock") {
      const float size = f.k;
      const glm::vec2 c0 = f.g(0.5f, 0.5f);
      // From pi to two pi the arc passes over the top, since y points down. The legs below
      // continue it to 0.56, inside the body that begins at 0.46, so their ends are hidden.
      l.PathArcTo(iv(c0 + glm::vec2(0, -size * 0.02f)), size * 0.2f, glm::pi<float>(), glm::two_pi<float>(), 16);
      l.PathStroke(c, 0, size * 0.09f);
      l.AddLine(iv(c0 + glm::vec2(-size * 0.2f, -size * 0.03f)), iv(c0 + glm::vec2(-size * 0.2f, size * 0.06f)), c, size * 0.09f);
      l.AddLine(iv(c0 + glm::vec2(size * 0.2f, -size * 0.03f)), iv(c0 + glm::vec2(size * 0.2f, size * 0.06f)), c, size * 0.09f);
      l.AddRectFilled(f.p(0.2f, 0.46f), f.p(0.8f, 0.88f), c, f.s(0.06f));
    } else if (name == "cart" || name == "shop") {
      const ImVec2 pts[5] = {f.p(0.08f, 0.2f), f.p(0.22f, 0.2f), f.p(0.32f, 0.66f), f.p(0.8f, 0.66f), f.p(0.88f, 0.32f)};
      l.AddPolyline(pts, 5, c, 0, f.s(0.08f));
      const ImVec2 basket[4] = {f.p(0.26f, 0.32f), f.p(0.88f, 0.32f), f.p(0.8f, 0.58f), f.p(0.32f, 0.58f)};
      l.AddConvexPolyFilled(basket, 4, c);
      l.AddCircleFilled(f.p(0.38f, 0.82f), f.s(0.08f), c, 16);
      l.AddCircleFilled(f.p(0.74f, 0.82f), f.s(0.08f), c, 16);
    } else if (name == "video" || name == "ad") {
      l.AddRectFilled(f.p(0.08f, 0.24f), f.p(0.92f, 0.76f), c, f.s(0.1f));
      l.AddTriangleFilled(f.p(0.42f, 0.36f), f.p(0.66f, 0.5f), f.p(0.42f, 0.64f), pack(glm::vec4(0.1f, 0.12f, 0.16f, colour.a)));
    } else if (name == "trophy") {
      // Angles 0 to pi give the lower half of the circle, and filling the path closes it along the
      // flat top at 0.3. The rectangle after it reaches down to 0.32 to cover that edge.
      l.PathArcTo(iv(f.g(0.5f, 0.3f)), f.s(0.26f), 0.0f, glm::pi<float>(), 20);
      l.PathFillConvex(c);
      l.AddRectFilled(f.p(0.24f, 0.16f), f.p(0.76f, 0.32f), c);
      // The handles are half circles centred on the cup's sides, each bulging outwards: the left
      // one passes through pi, the right one through 0.
      l.PathArcTo(iv(f.g(0.24f, 0.34f)), f.s(0.12f), glm::half_pi<float>(), glm::pi<float>() * 1.5f, 12);
      l.PathStroke(c, 0, f.s(0.06f));
      l.PathArcTo(iv(f.g(0.76f, 0.34f)), f.s(0.12f), -glm::half_pi<float>(), glm::half_pi<float>(), 12);
      l.PathStroke(c, 0, f.s(0.06f));
      l.AddRectFilled(f.p(0.45f, 0.54f), f.p(0.55f, 0.74f), c);
      l.AddRectFilled(f.p(0.3f, 0.74f), f.p(0.7f, 0.86f), c, f.s(0.03f));
    } else if (name == "nitro" || name == "boost") {
      // A lightning bolt: two convex halves.
      const ImVec2 top[4] = {f.p(0.56f, 0.06f), f.p(0.24f, 0.54f), f.p(0.5f, 0.54f), f.p(0.62f, 0.36f)};
      const ImVec2 bottom[4] = {f.p(0.44f, 0.94f), f.p(0.76f, 0.42f), f.p(0.5f, 0.42f), f.p(0.38f, 0.62f)};
      l.AddConvexPolyFilled(top, 4, c);
      l.AddConvexPolyFilled(bottom, 4, c);
      // Fills the notch between the slanted right edge of the top half and the right corner of the
      // bottom half. AddConvexPolyFilled takes convex outlines only, so the bolt can't be drawn as
      // a single polygon.
      l.AddTriangleFilled(f.p(0.62f, 0.36f), f.p(0.5f, 0.54f), f.p(0.76f, 0.42f), c);
      l.AddTriangleFilled(f.p(0.24f, 0.54f), f.p(0.5f, 0.42f), f.p(0.5f, 0.54f), c);
    } else if (name == "clock" || name == "time") {
      l.AddCircle(f.p(0.5f, 0.52f), f.s(0.36f), c, 40, f.s(0.09f));
      l.AddLine(f.p(0.5f, 0.52f), f.p(0.5f, 0.3f), c, f.s(0.08f));
      l.AddLine(f.p(0.5f, 0.52f), f.p(0.66f, 0.6f), c, f.s(0.08f));
      l.AddRectFilled(f.p(0.42f, 0.06f), f.p(0.58f, 0.14f), c, f.s(0.02f));
    } else if (name == "star" || name == "rate") {
      star(l, f.g(0.5f, 0.52f), f.s(0.44f), colour, colour, name == "star", colour, name == "rate" ? f.s(0.07f) : 0.0f);
    } else if (name == "coin") {
      l.AddCircleFilled(f.p(0.5f, 0.5f), f.s(0.4f), c, 32);
      // The inner ring needs a tone of its own, as a ring in the disc's colour would not show on
      // it.
      l.AddCircle(f.p(0.5f, 0.5f), f.s(0.28f), pack(shade(colour, 0.7f)), 32, f.s(0.05f));
    } else if (name == "car") {
      const ImVec2 cabin[4] = {f.p(0.3f, 0.32f), f.p(0.64f, 0.32f), f.p(0.76f, 0.5f), f.p(0.2f, 0.5f)};
      l.AddConvexPolyFilled(cabin, 4, c);
      l.AddRectFilled(f.p(0.06f, 0.48f), f.p(0.94f, 0.7f), c, f.s(0.08f));
      const ImU32 tyre = pack(glm::vec4(0.1f, 0.1f, 0.12f, colour.a));
      for (float x : {0.27f, 0.73f}) {
        // Drawn after the bodywork so that the tyres cover its lower edge, with a hub in the
        // icon's colour on top of each.
        l.AddCircleFilled(f.p(x, 0.72f), f.s(0.12f), tyre, 20);
        l.AddCircleFilled(f.p(x, 0.72f), f.s(0.05f), c, 12);
      }
    } else if (name == "flag") {
      l.AddLine(f.p(0.2f, 0.1f), f.p(0.2f, 0.92f), c, f.s(0.07f));
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
          // Skips the cells with an odd sum, which leaves 6 of the 12 in a chequered pattern.
          if ((x + y) % 2) continue;
          l.AddRectFilled(f.p(0.23f + x * 0.16f, 0.12f + y * 0.14f), f.p(0.39f + x * 0.16f, 0.26f + y * 0.14f), c);
        }
      }
      // The outline must follow the grid: 0.23 + 4 x 0.16 = 0.87 across and 0.12 + 3 x 0.14 = 0.54
      // down.
      l.AddRect(f.p(0.23f, 0.12f), f.p(0.87f, 0.54f), c, 0, 0, f.s(0.03f));
    } else if (name == "info" || name == "handbrake") {
      l.AddCircle(f.p(0.5f, 0.5f), f.s(0.38f), c, 40, f.s(0.08f));
      TextPainter::Style st;
      st.bold = true;
      st.rich = false;
      st.wrap = false;
      st.size = f.s(0.5f);
      st.color = colour;
      st.alignment = engine::Text::Alignment::MiddleCenter;
      // The letter is centred in a box as large as the square but moved down by 2% of its side.
      // The style takes the unpacked colour, so the letter fades along with the ring.
      text_.draw(l, name == "info" ? "i" : "P", f.g(0, 0.02f), f.g(1, 1.02f), st);
    } else if (name == "share") {
      const ImVec2 a = f.p(0.28f, 0.5f), b = f.p(0.72f, 0.24f), d = f.p(0.72f, 0.76f);
      l.AddLine(a, b, c, f.s(0.06f));
      l.AddLine(a, d, c, f.s(0.06f));
      // The discs come after the lines to cover their ends.
      for (ImVec2 p : {a, b, d}) l.AddCircleFilled(p, f.s(0.11f), c, 16);
    } else if (name == "camera") {
      l.AddRectFilled(f.p(0.1f, 0.3f), f.p(0.9f, 0.8f), c, f.s(0.08f));
      l.AddRectFilled(f.p(0.34f, 0.2f), f.p(0.62f, 0.32f), c, f.s(0.03f));
      const ImU32 dark = pack(glm::vec4(0.1f, 0.12f, 0.16f, colour.a));
      l.AddCircleFilled(f.p(0.5f, 0.55f), f.s(0.17f), dark, 24);
      l.AddCircleFilled(f.p(0.5f, 0.55f), f.s(0.1f), c, 20);
    } else if (name == "arrows") {
      // The arrow-button steering scheme: left and right.
      l.AddTriangleFilled(f.p(0.06f, 0.5f), f.p(0.4f, 0.22f), f.p(0.4f, 0.78f), c);
      l.AddTriangleFilled(f.p(0.94f, 0.5f), f.p(0.6f, 0.22f), f.p(0.6f, 0.78f), c);
    } else if (name == "tilt") {
      // A phone held sideways, tipped, between two curved arrows.
      const glm::vec2 c0 = f.g(0.5f, 0.55f);
      const float a = -0.35f, ca = std::cos(a), sa = std::sin(a);
      // Turns an offset from the phone's middle by -0.35 radians, about 20 degrees anticlockwise,
      // which lifts the right end. Case and screen both go through it, so the border between them
      // stays even.
      auto rot = [&](float x, float y) { return iv(c0 + glm::vec2(x * ca - y * sa, x * sa + y * ca) * f.k); };
      const ImVec2 phone[4] = {rot(-0.32f, -0.17f), rot(0.32f, -0.17f), rot(0.32f, 0.17f), rot(-0.32f, 0.17f)};
      l.AddConvexPolyFilled(phone, 4, c);
      const ImVec2 screen[4] = {rot(-0.24f, -0.11f), rot(0.24f, -0.11f), rot(0.24f, 0.11f), rot(-0.24f, 0.11f)};
      l.AddConvexPolyFilled(screen, 4, pack(glm::vec4(0.1f, 0.12f, 0.16f, colour.a)));
      // The two strokes span 207 to 261 and 279 to 333 degrees, evenly placed about the top with
      // an 18 degree gap.
      l.PathArcTo(iv(f.g(0.5f, 0.55f)), f.s(0.44f), glm::pi<float>() * 1.15f, glm::pi<float>() * 1.45f, 10);
      l.PathStroke(c, 0, f.s(0.06f));
      l.PathArcTo(iv(f.g(0.5f, 0.55f)), f.s(0.44f), glm::pi<float>() * 1.55f, glm::pi<float>() * 1.85f, 10);
      l.PathStroke(c, 0, f.s(0.06f));
    } else if (name == "more") {
      for (float x : {0.22f, 0.5f, 0.78f}) l.AddCircleFilled(f.p(x, 0.5f), f.s(0.09f), c, 16);
    } else {
      // A name with no pictogram still gets a visible mark, a rounded square.
      l.AddRectFilled(f.p(0.15f, 0.15f), f.p(0.85f, 0.85f), c, f.s(0.12f));
    }
  };

  const Frame face{centre - glm::vec2(k * 0.5f), k};
  // Shifted right and down by 3% of the side, but at least one pixel so that small icons keep a
  // shadow: 64 gives 1.92 pixels, 20 gives 1 instead of 0.6.
  const Frame shadow{face.origin + glm::vec2(std::max(1.0f, k * 0.03f)), k};
  // The shadow goes first so that the face covers it. Its alpha is multiplied by the sprite's, so
  // both fade together.
  body(shadow, glm::vec4(0.0f, 0.0f, 0.0f, 0.3f * t.color.a));
  body(face, t.color);
}

}  // namespace desktop
