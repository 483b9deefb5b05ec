/*
 * Compares the current vehicle's height with a limit on each physics step and passes a car below
 * it to the registered fall volume.
 */
#include "game/track/FallFloor.h"

#include <spdlog/spdlog.h>

#include "game/track/CheckPoint_Respawn.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

void FallFloor::fixedUpdate() {
  if (!VehicleMenu::VM || !VehicleMenu::VM->vp || !CheckPoint_Respawn::gcp) return;
  engine::Transform& car = VehicleMenu::VM->vp->transform();
  // With floorY at -100, a car at exactly -100 is left alone and one at -100.1 goes on.
  if (car.position().y >= floorY) return;
  auto* body = car.gameObject().getComponent<engine::Rigidbody>();
  if (!body || body->isKinematic()) return;  // already caught, waiting for the revive
  spdlog::warn("Vehicle at height {:.1f} is below the lowest fall volume ({:.1f})", car.position().y, floorY);
  CheckPoint_Respawn::gcp->fall(car);
}
