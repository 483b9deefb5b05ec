/*
 * Builds 2D shapes as triangles in an ImGui draw list, partly through ImGui's own fill calls and
 * partly by writing vertices and indices directly. Gradient shapes take two passes: the shape is
 * filled in white with its final alpha, then verticalGradient recolours the vertices added since a
 * count taken beforehand. Soft edges come from vertex alpha instead, running from a solid or
 * bright inside to a clear outer rim. Colours stay floating point until pack turns them into
 * ImGui's 32-bit form.
 */
#include "desktop/Draw2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <imgui_internal.h>

namespace desktop::draw2d {

// Components may leave the 0..1 range before this point: shade with k = 1.5 turns 0.8 into 1.2,
// which is stored here as full intensity.
ImU32 pack(glm::vec4 c) {
  const glm::vec4 k = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return ImGui::ColorConvertFloat4ToU32(ImVec4(k.r, k.g, k.b, k.a));
}

glm::vec4 shade(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

glm::vec4 lighten(glm::vec4 c, float t) { return {glm::mix(c.r, 1.0f, t), glm::mix(c.g, 1.0f, t), glm::mix(c.b, 1.0f, t), c.a}; }

int vertexCount(const ImDrawList& list) { return list.VtxBuffer.Size; }

// Recolours up to the end of the buffer, so call it before adding anything that should keep its
// own colour. Keeping each vertex's alpha preserves the transparent fringe ImGui adds to
// anti-aliased edges. y0 and y1 must differ, since the blend divides by their distance.
void verticalGradient(ImDrawList& list, int firstVertex, float y0, float y1, glm::vec4 top, glm::vec4 bottom) {
  ImGui::ShadeVertsLinearColorGradientKeepAlpha(&list, firstVertex, list.VtxBuffer.Size, ImVec2(0, y0), ImVec2(0, y1),
                                                pack(glm::vec4(glm::vec3(top), 1.0f)), pack(glm::vec4(glm::vec3(bottom), 1.0f)));
}

void gradientBox(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 top, glm::vec4 bottom,
                 ImDrawFlags flags) {
  if (max.x <= min.x || max.y <= min.y) return;
  const int first = vertexCount(list);
  // The white is replaced by the gradient but the alpha stays, so the whole box takes top's alpha
  // and bottom's has no effect.
  list.AddRectFilled(iv(min), iv(max), pack(glm::vec4(1, 1, 1, top.a)), radius, flags);
  verticalGradient(list, first, min.y, max.y, top, bottom);
}

namespace {

/// Points round a rounded box, clockwise from the top-left corner's arc.
void roundedOutline(std::vector<ImVec2>& out, glm::vec2 min, glm::vec2 max, float radius) {
  constexpr int kArc = 6;
  // A 100 by 20 box gets a radius of at most 10, or its arcs would overlap. At radius 0 each
  // corner still yields seven coincident points, so the outline has 28 points for any box and two
  // outlines can be paired index by index.
  radius = std::max(0.0f, std::min(radius, 0.5f * std::min(max.x - min.x, max.y - min.y)));
  const glm::vec2 centres[4] = {{min.x + radius, min.y + radius}, {max.x - radius, min.y + radius},
                                {max.x - radius, max.y - radius}, {min.x + radius, max.y - radius}};
  out.clear();
  for (int corner = 0; corner < 4; ++corner) {
    // With y down, angle pi points left and 1.5 pi points up, so corner 0 sweeps from the left
    // edge to the top edge.
    const float start = glm::pi<float>() * (1.0f + 0.5f * static_cast<float>(corner));
    for (int i = 0; i <= kArc; ++i) {
      const float a = start + glm::half_pi<float>() * static_cast<float>(i) / kArc;
      out.emplace_back(centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a));
    }
  }
}

}  // namespace

void feather(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, float spread, glm::vec4 color) {
  if (color.a <= 0.0f || max.x <= min.x || max.y <= min.y) return;
  // One layer: the box in the colour, then a ring fading to nothing, so the
  // soft edge costs no more fill than the shadow itself.
  std::vector<ImVec2> inner, outer;
  roundedOutline(inner, min, max, radius);
  // Growing the radius along with the box keeps both outlines' arc centres in the same place, so
  // the fade is as wide round the corners as along the sides.
  roundedOutline(outer, min - glm::vec2(spread), max + glm::vec2(spread), radius + spread);
  const int n = static_cast<int>(inner.size());
  const ImU32 solid = pack(color), none = pack(glm::vec4(glm::vec3(color), 0.0f));
  const ImVec2 uv = list._Data->TexUvWhitePixel;
  const glm::vec2 c = (min + max) * 0.5f;
  // Each outline point brings one centre triangle and two ring triangles: 28 points need 252
  // indices and 57 vertices. The writes below must fill exactly what is reserved.
  list.PrimReserve(n * 3 + n * 6, 1 + 2 * n);
  // Read after PrimReserve, which may begin a new vertex offset and restart this index, and before
  // PrimWriteVtx, which advances it.
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(iv(c), uv, solid);
  for (int i = 0; i < n; ++i) list.PrimWriteVtx(inner[static_cast<std::size_t>(i)], uv, solid);
  for (int i = 0; i < n; ++i) list.PrimWriteVtx(outer[static_cast<std::size_t>(i)], uv, none);
  for (int i = 0; i < n; ++i) {
    // The modulo joins the last point back to the first; an outer vertex sits n places after its
    // inner partner.
    const auto a = static_cast<ImDrawIdx>(base + 1 + i), b = static_cast<ImDrawIdx>(base + 1 + (i + 1) % n);
    const auto oa = static_cast<ImDrawIdx>(a + n), ob = static_cast<ImDrawIdx>(b + n);
    list.PrimWriteIdx(base);
    list.PrimWriteIdx(a);
    list.PrimWriteIdx(b);
    list.PrimWriteIdx(a);
    list.PrimWriteIdx(oa);
    list.PrimWriteIdx(ob);
    list.PrimWriteIdx(a);
    list.PrimWriteIdx(ob);
    list.PrimWriteIdx(b);
  }
}

void softShadow(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, float spread, float alpha) {
  if (alpha <= 0.0f || spread <= 0.0f) return;
  // Dropped a little below the box, as light from above casts it.
  const glm::vec2 drop(0.0f, spread * 0.5f);
  // With spread 10 the solid part is inset by 3 and lowered by 5, so the fade reaches 7 pixels
  // past the sides, 12 below and 2 above. A box no wider or higher than 0.6 of the spread shrinks
  // to nothing and casts no shadow.
  feather(list, min + drop + glm::vec2(spread * 0.3f), max + drop - glm::vec2(spread * 0.3f), radius, spread, {0, 0, 0, alpha});
}

void star(ImDrawList& list, glm::vec2 centre, float radius, glm::vec4 top, glm::vec4 bottom, bool fill,
          glm::vec4 outline, float outlineWidth) {
  ImVec2 points[10];
  for (int i = 0; i < 10; ++i) {
    // Starts at the top and steps 36 degrees clockwise; even points are tips, odd ones the notches
    // between them.
    const float a = -glm::half_pi<float>() + glm::pi<float>() * static_cast<float>(i) / 5.0f;
    const float r = (i % 2 == 0) ? radius : radius * 0.47f;
    points[i] = ImVec2(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
  }
  if (fill) {
    const int first = vertexCount(list);
    const ImU32 white = pack(glm::vec4(1, 1, 1, top.a));
    // Not convex: the inner pentagon plus five tips.
    ImVec2 inner[5];
    for (int i = 0; i < 5; ++i) inner[i] = points[i * 2 + 1];
    list.AddConvexPolyFilled(inner, 5, white);
    for (int i = 0; i < 5; ++i) {
      // Tip 0 spans points 9, 0 and 1: the notch before it, the tip and the notch after it.
      list.AddTriangleFilled(points[(i * 2 + 9) % 10], points[i * 2], points[i * 2 + 1], white);
    }
    // Done before the outline is added, which would otherwise be recoloured too.
    verticalGradient(list, first, centre.y - radius, centre.y + radius, top, bottom);
  }
  if (outlineWidth > 0.0f) list.AddPolyline(points, 10, pack(outline), ImDrawFlags_Closed, outlineWidth);
}

void arc(ImDrawList& list, glm::vec2 centre, float radius, float a0, float a1, glm::vec4 color, float thickness) {
  // About one segment per 4 pixels of arc length: half a turn at radius 100 is 314 pixels, so 78
  // segments.
  const int segments = std::max(8, static_cast<int>(std::abs(a1 - a0) * radius / 4.0f));
  list.PathArcTo(iv(centre), radius, a0, a1, segments);
  list.PathStroke(pack(color), 0, thickness);
}

void pie(ImDrawList& list, glm::vec2 min, glm::vec2 max, float fraction, bool round, glm::vec4 color) {
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  if (fraction <= 0.0f) return;
  const glm::vec2 c = (min + max) * 0.5f;
  const glm::vec2 half = (max - min) * 0.5f;
  // For a box the circle must reach past the corners, and the clip rectangle trims it: a 60 by 80
  // box has a half diagonal of 50, so the radius is 50.5. The extra 1% makes up for the slices'
  // straight outer edges, which cut inside the circle.
  const float r = round ? std::min(half.x, half.y) : glm::length(half) * 1.01f;
  const int segments = std::max(4, static_cast<int>(64 * fraction));
  const ImU32 col = pack(color);
  if (!round) list.PushClipRect(iv(min), iv(max), true);
  // Fan of thin slices from the centre: each slice is convex.
  const float start = -glm::half_pi<float>();
  glm::vec2 prev = c + r * glm::vec2(std::cos(start), std::sin(start));
  for (int i = 1; i <= segments; ++i) {
    const float a = start + glm::two_pi<float>() * fraction * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec2 p = c + r * glm::vec2(std::cos(a), std::sin(a));
    list.AddTriangleFilled(iv(c), iv(prev), iv(p), col);
    prev = p;
  }
  if (!round) list.PopClipRect();
}

void glow(ImDrawList& list, glm::vec2 centre, float radius, glm::vec4 color) {
  if (color.a <= 0.0f || radius <= 0.0f) return;
  // A fan from the bright centre to a clear rim: a radial gradient in one layer.
  constexpr int kSegments = 40;
  const ImU32 bright = pack(glm::vec4(glm::vec3(color), color.a * 0.55f)), none = pack(glm::vec4(glm::vec3(color), 0.0f));
  // A straight fade from 0.55 would be down to about 0.21 at the middle ring (0.62 of the radius);
  // 0.32 keeps the core brighter and lets the rim fall off faster.
  const ImU32 mid = pack(glm::vec4(glm::vec3(color), color.a * 0.32f));
  const ImVec2 uv = list._Data->TexUvWhitePixel;
  list.PrimReserve(kSegments * 9, 1 + 2 * kSegments);
  const auto base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
  list.PrimWriteVtx(iv(centre), uv, bright);
  for (int ring = 0; ring < 2; ++ring) {
    const float r = ring == 0 ? radius * 0.62f : radius;
    for (int i = 0; i < kSegments; ++i) {
      const float a = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
      list.PrimWriteVtx(ImVec2(centre.x + r * std::cos(a), centre.y + r * std::sin(a)), uv, ring == 0 ? mid : none);
    }
  }
  for (int i = 0; i < kSegments; ++i) {
    const auto a = static_cast<ImDrawIdx>(base + 1 + i), b = static_cast<ImDrawIdx>(base + 1 + (i + 1) % kSegments);
    const auto oa = static_cast<ImDrawIdx>(a + kSegments), ob = static_cast<ImDrawIdx>(b + kSegments);
    for (ImDrawIdx k : {base, a, b, a, oa, ob, a, ob, b}) list.PrimWriteIdx(k);
  }
}

}  // namespace desktop::draw2d
