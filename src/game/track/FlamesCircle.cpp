/*
 * A repeating timer flips one flag, and each tick copies it to the flames and the capsule
 * collider.
 */
#include "game/track/FlamesCircle.h"

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/CapsuleCollider.h"

void FlamesCircle::start() { invokeRepeating([this] { SetFlames(); }, kFirstSwitch, kInterval, "SetFlames"); }

void FlamesCircle::SetFlames() {
  // Flipped before use, so from false the first tick lights the ring.
  show = !show;
  for (const auto& flame : flames) flame->setActive(show);
  gameObject().getComponent<engine::CapsuleCollider>()->setEnabled(show);
}

void FlamesCircle::onTriggerEnter(engine::Collider& other) {
  spdlog::debug("triggered: {}", other.gameObject().name());
}
