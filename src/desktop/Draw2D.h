#pragma once
// Small drawing helpers over an ImGui draw list shared by the sprite, UI and
// overlay painters: colours, gradients, rounded boxes, stars, thick strokes.
// Pixel coordinates, top-left origin, y down.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <imgui.h>

namespace desktop::draw2d {

/// Packs a colour, clamping each component to 0..1.
ImU32 pack(glm::vec4 c);
/// The colour with its RGB scaled (alpha kept).
glm::vec4 shade(glm::vec4 c, float k);
/// The colour blended towards white by t (alpha kept).
glm::vec4 lighten(glm::vec4 c, float t);
inline ImVec2 iv(glm::vec2 p) { return {p.x, p.y}; }

/// Recolours the vertices added since `firstVertex` with a vertical gradient
/// from `top` (at y0) to `bottom` (at y1), keeping their alpha.
void verticalGradient(ImDrawList& list, int firstVertex, float y0, float y1, glm::vec4 top, glm::vec4 bottom);
/// A filled rounded box with a vertical gradient.
void gradientBox(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, glm::vec4 top, glm::vec4 bottom,
                 ImDrawFlags flags = 0);
/// A rounded box in `color` whose edge fades out over `spread` pixels.
void feather(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, float spread, glm::vec4 color);
/// A soft shadow under a box: a feathered dark box dropped a little.
void softShadow(ImDrawList& list, glm::vec2 min, glm::vec2 max, float radius, float spread, float alpha);
/// A five-pointed star; filled with a vertical gradient when `fill`, outlined when outlineWidth > 0.
void star(ImDrawList& list, glm::vec2 centre, float radius, glm::vec4 top, glm::vec4 bottom, bool fill,
          glm::vec4 outline, float outlineWidth);
/// A circular arc from angle a0 to a1 (radians, 0 = right, clockwise on screen).
void arc(ImDrawList& list, glm::vec2 centre, float radius, float a0, float a1, glm::vec4 color, float thickness);
/// A filled pie wedge from the top, clockwise, covering `fraction` of a turn,
/// inside the circle (round) or the box.
void pie(ImDrawList& list, glm::vec2 min, glm::vec2 max, float fraction, bool round, glm::vec4 color);
/// A radial glow fading out from the centre.
void glow(ImDrawList& list, glm::vec2 centre, float radius, glm::vec4 color);
/// The number of vertices in the list now (the start of what comes next).
int vertexCount(const ImDrawList& list);

}  // namespace desktop::draw2d
