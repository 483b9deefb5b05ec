#pragma once
// A small car for the vehicle kit's tests: a 1200 kg body box on four wheels,
// front wheels steered, rear wheels driven and held by the hand brake, a
// combustion motor, on a long flat ground.

#include <functional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"
#include "platform/vehicle_kit/motors/GasMotor.h"

namespace testing_support {

struct TestCar {
  engine::GameObject* root = nullptr;
  vehicle::VehicleRoot* vehicle = nullptr;
  vehicle::GasMotor* motor = nullptr;
  vehicle::Wheel* wheels[4] = {};  ///< front left, front right, rear left, rear right
};

inline engine::GameObject& flatGround(engine::Scene& scene) {
  engine::GameObject& g = scene.createObject("Ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.addComponent<engine::BoxCollider>().setSize({400, 1, 2000});
  return g;
}

/// A car standing at `at` (its wheels' lowest point), facing +z. `extra`
/// adds components to the root before anything wakes, as a template would.
inline TestCar makeCar(engine::Scene& scene, glm::vec3 at, std::string name = "Car",
                       const std::function<void(engine::GameObject&)>& extra = {}) {
  auto hold = scene.engine().holdAwakes();
  TestCar car;
  car.root = &scene.createObject(std::move(name));
  car.root->transform().setPosition(at + glm::vec3(0, 0.35f, 0));
  auto& body = car.root->addComponent<engine::BoxCollider>();
  body.setSize({1.8f, 0.5f, 4.0f});
  body.setCenter({0, 0.35f, 0});
  car.vehicle = &car.root->addComponent<vehicle::VehicleRoot>();
  car.motor = &car.root->addComponent<vehicle::GasMotor>();
  const glm::vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& w = scene.createObject(names[i], *car.root);
    w.transform().setLocalPosition(mounts[i]);
    auto& wheel = w.addComponent<vehicle::Wheel>();
    wheel.radius = 0.35f;
    wheel.steered = i < 2;
    wheel.driven = i >= 2;
    wheel.handbrake = i >= 2;
    car.wheels[i] = &wheel;
  }
  if (extra) extra(*car.root);
  return car;
}

}  // namespace testing_support
