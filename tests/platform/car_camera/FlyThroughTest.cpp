// The cutscene fly-through: it passes its keys at their times, always looks
// at the shot's subject, and stands short of a wall rather than behind it.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/car_camera/FlyThrough.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using carcam::FlyThrough;

class FlyThroughs : public testing_support::EngineFixture {};

TEST_F(FlyThroughs, PassesItsKeysLookingAtTheSubjectAndNeverFromBehindAWall) {
  engine::GameObject& wall = object("Wall");
  wall.transform().setPosition({0, 3, -12});
  wall.addComponent<engine::BoxCollider>().setSize({12, 6, 1});
  frames(2);  // the wall is in the physics world
  const glm::vec3 subject{0, 1, 0};
  auto& fly = object("Camera").addComponent<FlyThrough>();
  // The first key stands behind the wall; the last one in the open.
  fly.keys = {{0.0f, {0, 4, -20}, subject}, {2.0f, {20, 4, 0}, subject}};
  const engine::PhysicsWorld& world = engine::PhysicsWorld::of(scene());
  for (int i = 0; i < 150; ++i) {
    frames(1);
    const glm::vec3 at = fly.transform().position();
    const glm::vec3 way = subject - at;
    ASSERT_FALSE(world.raycast(at, glm::normalize(way), glm::length(way)).has_value())
        << "frame " << i << ": the subject is hidden from (" << at.x << ", " << at.y << ", " << at.z << ")";
    ASSERT_GT(glm::dot(fly.transform().forward(), glm::normalize(way)), 0.999f) << "frame " << i;
    if (i == 0) {
      EXPECT_GT(at.z, -11.5f) << "in front of the wall, not behind it";
    }
  }
  EXPECT_GT(fly.elapsed(), 2.0f);
  const glm::vec3 end = fly.transform().position();
  EXPECT_LT(glm::distance(end, glm::vec3(20, 4, 0)), 0.3f) << "holds the last key once the way is clear";
}

}  // namespace
