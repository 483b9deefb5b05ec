// Tyre marks: a car cruising straight leaves none; a locked, sliding wheel
// lays a strip on the road under it; the ring of marks stays bounded and a
// scene load wipes it.

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "TestCar.h"
#include "platform/engine/render/TyreMarks.h"
#include "platform/vehicle_kit/TyreMarker.h"
#include "support/EngineFixture.h"

namespace {

using engine::TyreMarks;

class TyreMarking : public testing_support::EngineFixture {
protected:
  TyreMarking() {
    engine().setFramesDrawn(true);  // marks are a look: they are laid only where frames are drawn
    testing_support::flatGround(scene());
    car = testing_support::makeCar(scene(), {0, 0, 0});
    for (int i = 2; i < 4; ++i) {
      auto& marker = car.root->addComponent<vehicle::TyreMarker>();
      marker.wheel = *car.wheels[i];
    }
    run(0.5);  // settle on the springs
  }
  TyreMarks& marks() { return engine().service<TyreMarks>(); }
  testing_support::TestCar car;
};

TEST_F(TyreMarking, ASlideLaysAStripOnTheRoadAndCruisingLaysNone) {
  car.vehicle->throttleInput = 0.6f;
  run(4.0);
  ASSERT_GT(car.vehicle->speed(), 10.0f) << "the car got up to speed";
  car.vehicle->throttleInput = 0.3f;
  run(1.0);
  const std::size_t cruising = marks().count();
  const float z = car.root->transform().position().z;
  car.vehicle->throttleInput = 0.0f;
  car.vehicle->ebrakeInput = 1.0f;  // the rear wheels lock and slide
  car.vehicle->brakeInput = 1.0f;
  run(1.0);
  EXPECT_EQ(cruising, 0u);
  ASSERT_GT(marks().count(), 4u) << "the locked wheels left marks";
  for (std::size_t i = 0; i < marks().count(); ++i) {
    const TyreMarks::Quad& q = marks().quads()[i];
    EXPECT_NEAR(q.toLeft.y, 0.03f, 0.02f) << "on the road, just over it";
    EXPECT_GT(q.toLeft.z, z - 1.0f) << "laid where it slid";
    EXPECT_NEAR(std::abs(q.toRight.x - q.toLeft.x), 0.3f, 0.05f) << "a tread wide";
  }
}

TEST_F(TyreMarking, TheRingIsBoundedRefusesBadCornersAndASceneLoadWipesIt) {
  const TyreMarks::Quad good{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, 0.0f, 2.0f};
  for (std::size_t i = 0; i < TyreMarks::kCapacity + 10; ++i) marks().add(good);
  EXPECT_EQ(marks().count(), TyreMarks::kCapacity);
  EXPECT_EQ(marks().quads()[0].strength, 1.0f) << "clamped to 0..1";
  const std::uint64_t version = marks().version();
  TyreMarks::Quad bad = good;
  bad.toLeft.y = std::numeric_limits<float>::quiet_NaN();
  marks().add(bad);
  EXPECT_EQ(marks().version(), version) << "a quad with a corner that is not finite is left out";
  marks().beforeSceneBuild(2);
  EXPECT_EQ(marks().count(), 0u);
}

}  // namespace
