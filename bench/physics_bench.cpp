// Cost of one physics step of a level-sized world: one car driving circles
// over flat ground among 200 static colliders and N trigger volumes spread
// over the same 200 m square (so more volumes also means more crossings).
//
//   BM_PhysicsStep/N      the physics world's step alone
//   BM_FrameWithPhysics/N one engine frame with exactly one physics step in it

#include <cstdint>
#include <memory>
#include <random>

#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"

namespace {

/// Holds the car on a steady circle: the drive a motor would set every step.
struct Driver : engine::Component {
  vehicle::VehicleRoot* car = nullptr;
  void fixedUpdate() override {
    car->steerInput = 0.35f;
    car->setDrive(car->forwardSpeed() < 14.0f ? 4000.0f : 0.0f);
  }
};

struct Counter : engine::Component {
  std::int64_t events = 0;
  void onTriggerEnter(engine::Collider&) override { ++events; }
  void onTriggerExit(engine::Collider&) override { ++events; }
};

struct Level {
  std::unique_ptr<engine::Engine> engine;
  Counter* counter = nullptr;
};

Level buildLevel(int volumes) {
  engine::log::initConsoleOnly("off");
  Level level;
  // 0.02 s frames: one physics step per frame.
  level.engine = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(0.02),
                                                  std::make_unique<engine::MemoryStore>(),
                                                  std::make_unique<engine::RecordingDevice>());
  engine::Scene& s = level.engine->activeScene();
  auto hold = level.engine->holdAwakes();
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-100.0f, 100.0f);

  engine::GameObject& ground = s.createObject("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<engine::BoxCollider>().setSize({400, 1, 400});
  // With the ground, 200 static colliders; the props are kept off the car's
  // circle (about 40 m across, near the origin).
  for (int i = 1; i < 200; ++i) {
    engine::GameObject& prop = s.createObject("Prop");
    glm::vec3 p(across(rng), 1.0f, across(rng));
    if (glm::length(glm::vec2(p.x, p.z)) < 50.0f) p.x += p.x < 0 ? -50.0f : 50.0f;
    prop.transform().setPosition(p);
    prop.addComponent<engine::BoxCollider>().setSize({2, 2, 2});
  }
  for (int i = 0; i < volumes; ++i) {
    engine::GameObject& v = s.createObject("Volume");
    v.transform().setPosition({across(rng), 1.5f, across(rng)});
    auto& box = v.addComponent<engine::BoxCollider>();
    box.setTrigger(true);
    box.setSize({2, 3, 2});
  }

  engine::GameObject& car = s.createObject("Car");
  car.transform().setPosition({0, 0.35f, 0});
  auto& body = car.addComponent<engine::BoxCollider>();
  body.setSize({1.8f, 0.5f, 4.0f});
  body.setCenter({0, 0.35f, 0});
  auto& root = car.addComponent<vehicle::VehicleRoot>();
  const glm::vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& w = s.createObject("Wheel", car);
    w.transform().setLocalPosition(mounts[i]);
    auto& wheel = w.addComponent<vehicle::Wheel>();
    wheel.steered = i < 2;
    wheel.driven = i >= 2;
  }
  car.addComponent<Driver>().car = &root;
  level.counter = &car.addComponent<Counter>();
  return level;
}

void BM_PhysicsStep(benchmark::State& state) {
  Level level = buildLevel(static_cast<int>(state.range(0)));
  level.engine->frames(100);  // settle, get up to speed
  engine::PhysicsWorld& world = engine::PhysicsWorld::of(level.engine->activeScene());
  auto& driver = *level.engine->activeScene().findByName("Car")->getComponent<Driver>();
  const std::int64_t before = level.counter->events;
  for (auto _ : state) {
    driver.fixedUpdate();
    world.fixedStep(0.02);
  }
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  // Enter and exit events per simulated second (50 steps).
  state.counters["trigger_events_per_sim_s"] = benchmark::Counter(
      static_cast<double>(level.counter->events - before) / static_cast<double>(state.iterations()) * 50.0);
}
BENCHMARK(BM_PhysicsStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPhysics(benchmark::State& state) {
  Level level = buildLevel(static_cast<int>(state.range(0)));
  level.engine->frames(100);
  for (auto _ : state) level.engine->frame();
}
BENCHMARK(BM_FrameWithPhysics)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
