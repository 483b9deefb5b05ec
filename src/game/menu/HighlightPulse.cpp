/*
 * Drives the scale and the image's alpha from one cosine wave, timed from the last enabling.
 */
#include "game/menu/HighlightPulse.h"

#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"

void HighlightPulse::onEnable() {
  startedAt_ = engine().time().unscaledTime();
  // Read once only: update() overwrites the image's alpha, so reading it again on a later showing
  // could take a faded value for the full one.
  if (auto* image = gameObject().getComponent<engine::Image>(); image && !haveAlpha_) {
    alpha_ = image->color.a;
    haveAlpha_ = true;
  }
}

void HighlightPulse::update() {
  const double beat = (engine().time().unscaledTime() - startedAt_) * beatsPerSecond;
  // 0 at rest, 1 at the top of a beat.
  const float s = 0.5f - 0.5f * static_cast<float>(std::cos(beat * 2.0 * std::numbers::pi));
  transform().setLocalScale(glm::vec3(1.0f + swell * s, 1.0f + swell * s, 1.0f));
  // With the default fade, alpha runs from 0.55 of its own value at rest to all of it at the top.
  if (auto* image = gameObject().getComponent<engine::Image>()) image->color.a = alpha_ * (1.0f - fade * (1.0f - s));
}
