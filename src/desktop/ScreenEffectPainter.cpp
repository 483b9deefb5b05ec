/*
 * Paints full-screen effects as flat 2D shapes into an ImGui draw list. The painter walks the
 * ScreenEffect components found in the engine, limits each intensity to 0..1 and picks the shapes
 * by kind. Effects blend in the order they are found, so a later one lies over an earlier one.
 * Streak motion keeps no state: it is worked out afresh from the streak's index and the engine's
 * time.
 */
#include "desktop/ScreenEffectPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <imgui.h>

#include "desktop/Draw2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/ScreenEffect.h"

namespace desktop {

using namespace draw2d;

namespace {

// Repeatable value in 0..1, both ends included: the same index and salt agree every frame, so a
// streak keeps its angle and speed, while another salt gives an unrelated property.
float hashed(std::uint32_t i, std::uint32_t salt) {
  std::uint32_t h = i * 2654435761u ^ salt * 2246822519u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

void edges(ImDrawList& l, glm::vec2 size, glm::vec4 color, float depth) {
  const ImU32 c = pack(color), none = pack(glm::vec4(glm::vec3(color), 0.0f));
  const float e = std::min(size.x, size.y) * depth;
  l.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(size.x, e), c, c, none, none);
  l.AddRectFilledMultiColor(ImVec2(0, size.y - e), ImVec2(size.x, size.y), none, none, c, c);
  l.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(e, size.y), c, none, none, c);
  l.AddRectFilledMultiColor(ImVec2(size.x - e, 0), ImVec2(size.x, size.y), none, c, c, none);
}

void boost(ImDrawList& l, glm::vec2 size, float intensity, float time) {
  const glm::vec2 centre = size * 0.5f;
  const float reach = glm::length(size) * 0.5f;
  constexpr std::uint32_t kStreaks = 56;
  for (std::uint32_t i = 0; i < kStreaks; ++i) {
    const float angle = glm::two_pi<float>() * (static_cast<float>(i) + hashed(i, 1)) / kStreaks;
    const float speed = 1.6f + hashed(i, 2) * 1.4f;
    // Wraps from 1 back to 0, which restarts the streak near the centre.
    const float phase = std::fmod(hashed(i, 3) + time * speed, 1.0f);
    const float r0 = reach * (0.3f + 0.8f * phase);
    const float len = reach * (0.12f + 0.22f * hashed(i, 4)) * (0.5f + phase);
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    // Zero at both ends of the phase, so the jump back is not seen.
    const float alpha = intensity * 0.42f * std::sin(phase * glm::pi<float>());
    l.AddLine(iv(centre + d * r0), iv(centre + d * (r0 + len)), pack({1.0f, 1.0f, 1.0f, alpha}),
              1.0f + 2.5f * hashed(i, 5) * (size.y / 720.0f));
  }
  edges(l, size, {0.25f, 0.6f, 1.0f, 0.35f * intensity}, 0.22f);
}

}  // namespace

// Must list the same kinds as the branches in draw; kind must not be null.
bool ScreenEffectPainter::knows(const char* kind) {
  const std::string_view k(kind);
  return k == "boost" || k == "flash" || k == "fade" || k == "vignette" || k == "slowmo";
}

void ScreenEffectPainter::draw(ImDrawList& l, const engine::Engine& engine, glm::vec2 size) {
  const float time = static_cast<float>(engine.time().time());
  for (const engine::ScreenEffect* e : effects_.in(engine)) {
    if (!e->isActiveAndEnabled()) continue;
    // NaN would pass through clamp and the test below, so it becomes 0 first.
    const float k = std::isnan(e->intensity) ? 0.0f : std::clamp(e->intensity, 0.0f, 1.0f);
    if (k <= 0.0f) continue;
    if (e->kind == "boost") {
      boost(l, size, k, time);
    } else if (e->kind == "flash") {
      l.AddRectFilled(ImVec2(0, 0), iv(size), pack({1, 1, 1, k}));
    } else if (e->kind == "fade") {
      l.AddRectFilled(ImVec2(0, 0), iv(size), pack({0, 0, 0, k}));
    } else if (e->kind == "vignette") {
      edges(l, size, {0, 0, 0, 0.6f * k}, 0.3f);
    } else if (e->kind == "slowmo") {
      edges(l, size, {0.25f, 0.12f, 0.0f, 0.55f * k}, 0.32f);
    }
  }
}

}  // namespace desktop
