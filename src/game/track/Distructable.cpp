/*
 * Collects the children's rigid bodies whenever the prop is enabled and releases them to physics
 * when a vehicle enters. The broken flag is never reset here, and it limits only the log line:
 * later vehicle entries release and wake the pieces again.
 */
#include "game/track/Distructable.h"

#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

void Distructable::onEnable() {
  const auto& children = transform().children();
  parts.clear();
  parts.reserve(children.size());
  for (engine::Transform* child : children) parts.emplace_back(child->gameObject().getComponent<engine::Rigidbody>());
}

void Distructable::onTriggerEnter(engine::Collider& other) {
  // The car's colliders may sit on child objects of its root.
  if (!other.gameObject().getComponentInParent<vehicle::VehicleRoot>()) return;
  if (!broken_) spdlog::debug("{} broken by {}", gameObject().name(), other.gameObject().name());
  broken_ = true;
  for (const auto& part : parts) {
    if (!part) continue;
    part->setKinematic(false);
    // A sleeping body could otherwise hang in place until something touched it.
    part->wakeUp();
  }
}
