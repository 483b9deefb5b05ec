/*
 * Freezes a fallen car, offers a revive and, if it is earned, puts the car back on the track. A
 * trigger hit leads to fall(), which records the car, stops the run and opens the offer; revive()
 * or SkipReward() then closes it. revive() undoes what fall() did, except that the body turns
 * dynamic a moment later, in DelayTime.
 */
#include "game/track/CheckPoint_Respawn.h"

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/FinishLineHandler.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace {
GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
}  // namespace

void CheckPoint_Respawn::start() {
  // Set before the StartPoint search, so the controller can still reach this volume when the tag
  // is missing; Respawn_Pos then stays empty until assignRespawnPoint fills it.
  gcp = this;
  engine::GameObject* startPoint = engine().findWithTag("StartPoint");
  if (!startPoint) {
    spdlog::error("No object tagged StartPoint: a revive before the first checkpoint has nowhere to go");
    return;
  }
  Respawn_Pos = startPoint->transform();
}

void CheckPoint_Respawn::assignRespawnPoint(engine::Transform& obj) { Respawn_Pos = obj; }

void CheckPoint_Respawn::onTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  // The tagged collider must sit on the object that holds the rigid body, because fall() looks for
  // the body there and not on a parent.
  fall(other.transform());
}

void CheckPoint_Respawn::fall(engine::Transform& car) {
  GamePlayScript_Handler& c = controller();
  // Once the run has ended, or this car has decided it (the finish shot is
  // running), there is nothing to revive into: the car only stops here.
  const auto* handler = car.gameObject().getComponent<FinishLineHandler>();
  if (c.level_complete_or_fail_event || (handler && handler->runDecided())) {
    engine::Ref<engine::Rigidbody>(car.gameObject().getComponent<engine::Rigidbody>())->setKinematic(true);
    return;
  }
  vehicle = car;
  engine::Ref<engine::Rigidbody>(car.gameObject().getComponent<engine::Rigidbody>())->setKinematic(true);
  c.WatchVideoDialogue_Revive->setActive(true);
  c.IsGameStarted = false;
  c.holdCar();
  spdlog::info("Vehicle fell at ({:.1f}, {:.1f}, {:.1f}): revive offer shown", car.position().x, car.position().y,
               car.position().z);
}

void CheckPoint_Respawn::revive() {
  // A reward that comes in while the scene is being left (a restart, home)
  // must not move a car or count an attempt the next run would inherit.
  if (engine().sceneLoadPending() || !isActiveAndEnabled()) {
    spdlog::info("Revive ignored: the level is being left");
    return;
  }
  // fall() records the car on the volume it was called on, but the controller revives through gcp,
  // which may be another volume with no car recorded.
  if (!vehicle) {
    if (auto* first = engine().findObjectOfType<vehicle::VehicleRoot>()) vehicle = first->transform();
  }
  engine::Transform& car = *vehicle;
  const engine::Transform& to = *Respawn_Pos;
  spdlog::debug("{}", gameObject().name());
  spdlog::debug("{}", car.gameObject().name());
  spdlog::debug("{}", to.gameObject().name());
  car.setPosition(to.localPosition());
  car.setRotation(to.localRotation());
  spdlog::info("GameConstant.respawnCount{}", GameConstant::respawnCount);
  // The body stays kinematic through the move and for 0.1 game seconds after it, so physics does
  // not push the car while it is being placed.
  startSequence(DelayTime(car.gameObject()));
  GamePlayScript_Handler& c = controller();
  c.WatchVideoDialogue_Revive->setActive(false);
  // Puts back the last nitrous bottle taken, which the pickup had deactivated; after three pickups
  // just the third returns.
  if (c.latestNos) c.latestNos->setActive(true);
  GameConstant::respawnCount += 1;
  c.IsGameStarted = true;
  c.releaseCar();
}

void CheckPoint_Respawn::SkipReward() {
  GamePlayScript_Handler& c = controller();
  c.level_fail_dailoug();
  c.WatchVideoDialogue_Revive->setActive(false);
  c.WatchVideoDialogue_Time->setActive(false);
}

engine::Sequence CheckPoint_Respawn::DelayTime(engine::GameObject& Player) {
  engine::Ref<engine::GameObject> car(Player);
  co_await engine::WaitForSeconds{0.1};
  engine::Ref<engine::Rigidbody>(car->getComponent<engine::Rigidbody>())->setKinematic(false);
}
