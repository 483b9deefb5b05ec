/*
 * Each update polls the button and turns the time since it was first seen not interactable into
 * the ring's fill.
 */
#include "game/menu/RestingRing.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

void RestingRing::onEnable() {
  restingSince_ = -1.0;
  update();
}

void RestingRing::update() {
  const bool resting = button && !button->interactable;
  const double now = engine().time().unscaledTime();
  if (resting && restingSince_ < 0.0) restingSince_ = now;
  if (!resting) restingSince_ = -1.0;
  show(resting);
  if (resting && ring) {
    // With seconds at 2, half a second of rest gives 0.25; zero or negative seconds show a full
    // ring at once.
    const double done = seconds > 0.0 ? (now - restingSince_) / seconds : 1.0;
    ring->setFillAmount(static_cast<float>(std::clamp(done, 0.0, 1.0)));
  }
}

void RestingRing::show(bool resting) {
  if (ring && ring->gameObject().activeSelf() != resting) ring->gameObject().setActive(resting);
}
