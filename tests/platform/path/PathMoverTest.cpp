// The waypoint path mover: speed, pausing and resuming in place, facing along
// the path, looping, and paths built from transforms.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/path/PathMover.h"
#include "support/EngineFixture.h"

using namespace engine;
using path::PathMover;

namespace {

class PathMovers : public testing_support::EngineFixture {
protected:
  PathMover& mover(std::vector<glm::vec3> points, float speed) {
    auto& m = object("walker").addComponent<PathMover>();
    m.waypoints = std::move(points);
    m.speed = speed;
    return m;
  }
  static void expectNear(glm::vec3 got, glm::vec3 want) {
    EXPECT_LT(glm::distance(got, want), 1e-3f) << got.x << "," << got.y << "," << got.z;
  }
};

TEST_F(PathMovers, PausesAndResumesWhereItWas) {
  // 4 m of path at 1 m/s, starting on its first point.
  auto& m = mover({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}, 1.0f);
  int completed = 0;
  m.onComplete = [&] { ++completed; };
  m.startMoving();
  run(1.0);
  expectNear(m.transform().position(), {1, 0, 0});
  expectNear(m.transform().forward(), {1, 0, 0});

  m.pause();
  run(2.0);
  expectNear(m.transform().position(), {1, 0, 0});
  EXPECT_TRUE(m.paused());

  m.resume();
  run(1.5);
  expectNear(m.transform().position(), {2, 0, 0.5f});
  expectNear(m.transform().forward(), {0, 0, 1});
  EXPECT_EQ(completed, 0);

  run(1.6);
  expectNear(m.transform().position(), {2, 0, 2});
  EXPECT_TRUE(m.finished());
  EXPECT_FALSE(m.moving());
  run(1.0);
  EXPECT_EQ(completed, 1);
}

TEST_F(PathMovers, LoopGoesRoundAgainAndUprightWalkerOnlyTurnsItsHeading) {
  // A 4 m square with one raised corner, at 2 m/s: 2 s a lap.
  auto& m = mover({{1, 0, 0}, {1, 1, 1}, {0, 0, 1}, {0, 0, 0}}, 2.0f);
  m.loop = true;
  m.startMoving();
  run(0.25);  // climbing toward the raised corner
  EXPECT_NEAR(m.transform().up().y, 1.0f, 1e-5f);
  run(10.0);
  EXPECT_TRUE(m.moving());
  EXPECT_FALSE(m.finished());

  m.keepUpright = false;
  m.startMoving();
  run(0.25);
  EXPECT_LT(m.transform().up().y, 0.99f);  // now it leans into the climb
}

TEST_F(PathMovers, PathFromTransformsLeavesOutMissingOnesAndEmptyPathDoesNotMove) {
  auto& a = object("a");
  auto& gone = object("gone");
  auto& b = object("b");
  a.transform().setPosition({0, 0, 3});
  b.transform().setPosition({0, 0, 6});
  auto& m = mover({}, 3.0f);
  m.waypointTransforms = {Ref<Transform>(a.transform()), Ref<Transform>(gone.transform()), Ref<Transform>(b.transform())};
  gone.destroy();
  frames(1);
  m.startMoving();
  EXPECT_TRUE(log::recentlyLogged("waypoint transform 1 is missing"));
  run(2.1);
  expectNear(m.transform().position(), {0, 0, 6});
  EXPECT_TRUE(m.finished());

  auto& idle = mover({}, 1.0f);
  idle.startMoving();
  run(0.5);
  EXPECT_FALSE(idle.moving());
  EXPECT_TRUE(log::recentlyLogged("no waypoints"));
}

TEST_F(PathMovers, OnCompleteMaySetTheNextLegAndItsOwnSuccessor) {
  // A walker that goes on to a second path when the first ends: the callback
  // replaces itself, and still reads its own captures after doing so.
  auto& m = mover({{1, 0, 0}}, 10.0f);
  std::vector<glm::vec3> second{{1, 0, 1}, {1, 0, 2}};
  std::vector<int> legs;
  std::vector<int> order(64, 2);  // large enough to live on the heap
  m.onComplete = [&m, &legs, second, order] {
    m.waypoints = second;
    m.onComplete = [&legs] { legs.push_back(3); };
    legs.push_back(order.front() - 1);
    m.startMoving();
  };
  m.startMoving();
  run(1.0);
  EXPECT_EQ(legs, (std::vector<int>{1, 3}));
  expectNear(m.transform().position(), {1, 0, 2});
}

}  // namespace
