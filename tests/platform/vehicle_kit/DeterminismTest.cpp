// A car driven by the same inputs with the same fixed step ends in exactly
// the same state, run after run.

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/engine/Clock.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "platform/physics/Rigidbody.h"

namespace {

/// FNV-1a over the bits of the car's pose and velocities after `steps`
/// physics steps of a drive that accelerates, weaves and brakes.
std::uint64_t driveAndHash(int steps, float steerAmplitude) {
  engine::Engine e(std::make_unique<engine::SimulatedClock>(0.02), std::make_unique<engine::MemoryStore>(),
                   std::make_unique<engine::RecordingDevice>());
  testing_support::flatGround(e.activeScene());
  testing_support::TestCar car = testing_support::makeCar(e.activeScene(), {0, 0, 0});
  for (int i = 0; i < steps; ++i) {
    car.vehicle->throttleInput = i < steps * 2 / 3 ? 1.0f : 0.0f;
    car.vehicle->brakeInput = i < steps * 2 / 3 ? 0.0f : 1.0f;
    car.vehicle->steerInput = steerAmplitude * std::sin(static_cast<float>(i) * 0.05f);
    e.frame();
  }
  const engine::Transform& t = car.root->transform();
  const engine::Rigidbody& rb = car.vehicle->body();
  const glm::vec3 p = t.position(), v = rb.velocity(), w = rb.angularVelocity();
  const glm::quat q = t.rotation();
  const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z};
  std::uint64_t h = 1469598103934665603ull;
  for (float f : values) {
    h ^= std::bit_cast<std::uint32_t>(f);
    h *= 1099511628211ull;
  }
  return h;
}

TEST(VehicleDeterminism, SameInputsAndStepGiveTheSameStateHash) {
  const std::uint64_t first = driveAndHash(300, 0.8f);
  EXPECT_EQ(driveAndHash(300, 0.8f), first);
  EXPECT_NE(driveAndHash(300, 0.7f), first);  // and the hash does see the drive
}

}  // namespace
