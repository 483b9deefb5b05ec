#include "desktop/GhostPainter.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "game/replay/GhostCar.h"
#include "game/replay/ReplayViewer.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace desktop {
namespace {

/// Shown as part of the car: enabled, and every object from it up to the
/// car's root switched on (the root itself may be off: the results hide the
/// car, and the replay still draws its model).
bool partOfTheModel(const engine::MeshRenderer& r, const engine::Transform& root) {
  if (!r.enabled()) return false;
  for (const engine::Transform* t = &r.transform(); t && t != &root; t = t->parent()) {
    if (!t->gameObject().activeSelf()) return false;
  }
  return true;
}

}  // namespace

std::vector<GhostPainter::Part> GhostPainter::parts(engine::Engine& engine) {
  std::vector<Part> out;
  const vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (!car || &car->gameObject().scene() != &engine.activeScene()) return out;
  const engine::Transform& root = car->transform();
  const auto carry = [&](const engine::Transform& to, bool opaque) {
    const glm::mat4 at = to.localToWorld() * glm::inverse(root.localToWorld());
    for (const engine::MeshRenderer* r : car->gameObject().getComponentsInChildren<engine::MeshRenderer>(true)) {
      if (partOfTheModel(*r, root)) out.push_back({r, at * r->transform().localToWorld(), at, opaque});
    }
  };
  if (const replay::ReplayViewer* viewer = replay::ReplayViewer::current.get(); viewer && viewer->showing()) {
    carry(viewer->transform(), true);
  }
  const replay::GhostCar* ghost = replay::GhostCar::current.get();
  if (ghost && ghost->visible() && car->gameObject().activeInHierarchy()) carry(ghost->transform(), false);
  return out;
}

}  // namespace desktop
