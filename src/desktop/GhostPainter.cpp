#include "desktop/GhostPainter.h"

#include <glm/gtc/matrix_inverse.hpp>

#include "game/replay/GhostCar.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace desktop {

std::vector<GhostPainter::Part> GhostPainter::parts(engine::Engine& engine) {
  std::vector<Part> out;
  const vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (!car || !car->gameObject().activeInHierarchy()) return out;
  const replay::GhostCar* ghost = replay::GhostCar::current.get();
  if (!ghost || !ghost->visible() || &ghost->gameObject().scene() != &engine.activeScene()) return out;
  const glm::mat4 at = ghost->transform().localToWorld() * glm::inverse(car->transform().localToWorld());
  for (const engine::MeshRenderer* r : car->gameObject().getComponentsInChildren<engine::MeshRenderer>()) {
    if (r->isActiveAndEnabled()) out.push_back({r, at * r->transform().localToWorld()});
  }
  return out;
}

}  // namespace desktop
