#pragma once
// A level run in the real gameplay scene, driven to the moment the driving
// controls show, with handles on the car and the level's volumes.

#include <stdexcept>
#include <string>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "game/track/FinishLineHandler.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "support/EngineFixture.h"

namespace track_tests {

class TrackFlow : public testing_support::EngineFixture {
protected:
  TrackFlow() {
    GameConstant::resetStatics();
    scenes::registerGameScenes(engine());
  }

  /// Starts the level and runs to the end of the countdown, the car on its wheels.
  void drive(int mode, int level, int vehicle = 0) {
    scenes::startInLevel(engine(), mode, level, vehicle);
    run(1.1);  // the car is spawned one second in (no opening when started this way)
    if (!car()) controller().SkipButtonClicked();
    controller().SkipButton_NosDuialgue();
    run(5.0);
    ASSERT_TRUE(controller().controls->activeSelf());
  }

  GamePlayScript_Handler& controller() { return *GamePlayScript_Handler::gph; }
  engine::GameObject* car() { return VehicleMenu::VM->spawnedVehicle(); }
  FinishLineHandler& handler() { return *car()->getComponent<FinishLineHandler>(); }
  engine::Collider& carCollider() { return *car()->getComponent<engine::Collider>(); }
  engine::Rigidbody& carBody() { return *car()->getComponent<engine::Rigidbody>(); }

  /// The first active object of that name in the level being played.
  engine::GameObject& named(const std::string& name) {
    engine::GameObject* go = engine().find(name);
    if (!go) throw std::runtime_error("no active object named " + name);
    return *go;
  }
  engine::Collider& volume(const std::string& name) { return *named(name).getComponent<engine::Collider>(); }

  /// A trigger volume of our own with this tag, beside the track.
  engine::Collider& taggedVolume(const std::string& tag) {
    engine::GameObject& go = scene().createObject(tag + "Volume");
    go.setTag(tag);
    go.transform().setPosition({500, 0, 0});
    auto& c = go.addComponent<engine::BoxCollider>();
    c.setTrigger(true);
    return c;
  }
};

}  // namespace track_tests
