// A triangle-mesh collider's tree is made on a worker when the physics step
// is about to join it, side by side with the others: the world holds each
// one's triangles where its object stands at that step, at the scale it has then.

#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TriangleMeshCollider.h"
#include "support/EngineFixture.h"

namespace {

/// A 10 m square floor at height `y` of its object, facing up.
std::shared_ptr<const engine::MeshGeometry> floorAt(float y) {
  auto g = std::make_shared<engine::MeshGeometry>();
  for (const glm::vec3 p : {glm::vec3(-5, y, -5), glm::vec3(-5, y, 5), glm::vec3(5, y, 5), glm::vec3(5, y, -5)}) {
    engine::MeshGeometry::Vertex v;
    v.position = p;
    g->vertices.push_back(v);
  }
  g->indices = {0, 1, 2, 0, 2, 3};
  return g;
}

class TriangleMesh : public testing_support::EngineFixture {
protected:
  engine::PhysicsWorld& world() { return engine::PhysicsWorld::of(scene()); }
  /// Height where a ray straight down from 50 m at x meets a solid; -1 for none.
  float floorHeightAt(float x) {
    const auto hit = world().raycast({x + 1, 50, 1}, {0, -1, 0}, 100.0f);
    return hit ? hit->point.y : -1.0f;
  }
};

TEST_F(TriangleMesh, ManyJoinAtOneStepEachAtTheScaleItHasThen) {
  // Floors side by side, each scaled after it was enabled: made on workers,
  // each must still be met where its own scale puts it.
  const float scales[] = {1.0f, 3.0f, 0.5f, 2.0f, 1.5f, 4.0f};
  for (std::size_t i = 0; i < std::size(scales); ++i) {
    engine::GameObject& go = object("Floor" + std::to_string(i));
    go.transform().setPosition({20.0f * static_cast<float>(i), 0, 0});
    go.addComponent<engine::TriangleMeshCollider>().setGeometry(floorAt(2.0f));
    go.transform().setLocalScale({1, scales[i], 1});
  }
  ASSERT_EQ(floorHeightAt(0), -1.0f) << "nothing is in the world before a step";
  frames(2);
  for (std::size_t i = 0; i < std::size(scales); ++i) {
    EXPECT_NEAR(floorHeightAt(20.0f * static_cast<float>(i)), 2.0f * scales[i], 1e-4f) << "floor " << i;
  }
}

}  // namespace
