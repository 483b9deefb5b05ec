// The particle simulator: emission follows the system's rate, within the
// per-system cap, whatever rate the game sets.

#include <limits>

#include <gtest/gtest.h>

#include "desktop/ParticleSimulator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/render/ParticleSystem.h"
#include "support/EngineFixture.h"

namespace {

class Particles : public testing_support::EngineFixture {};

TEST_F(Particles, AnyEmissionRateStaysWithinTheCap) {
  auto& smoke = object("Smoke").addComponent<engine::ParticleSystem>();
  smoke.play();
  desktop::ParticleSimulator sim;
  struct Case {
    float rate;
    bool emits;
  };
  const Case cases[] = {{1e12f, true},
                        {std::numeric_limits<float>::infinity(), true},
                        {std::numeric_limits<float>::quiet_NaN(), false},
                        {-5.0f, false}};
  for (const Case& c : cases) {
    desktop::ParticleSimulator fresh;
    smoke.emissionRate = c.rate;
    for (int i = 0; i < 3; ++i) fresh.step(engine(), 1.0f / 60.0f);
    EXPECT_LE(fresh.count(), desktop::ParticleSimulator::kMaxPerSystem) << c.rate;
    EXPECT_EQ(fresh.count() > 0, c.emits) << c.rate;
  }
  // A usable rate after a broken one emits as it should: 60 a second.
  smoke.emissionRate = std::numeric_limits<float>::quiet_NaN();
  sim.step(engine(), 0.5f / 60.0f);
  smoke.emissionRate = 60.0f;
  for (int i = 0; i < 60; ++i) sim.step(engine(), 1.0f / 60.0f);
  EXPECT_NEAR(static_cast<double>(sim.count()), 60.0, 1.0);
}

}  // namespace
