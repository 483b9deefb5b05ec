// A triangle-mesh collider's tree is made on a worker: while frames are
// drawn, from the moment it is enabled; headless, when the physics step is
// about to join it. Either way the world holds the triangles where the
// object stands at that step, at the scale it has then.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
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
  /// Height where a ray straight down from 50 m meets a solid; -1 for none.
  float floorHeight() {
    const auto hit = world().raycast({1, 50, 1}, {0, -1, 0}, 100.0f);
    return hit ? hit->point.y : -1.0f;
  }
};

TEST_F(TriangleMesh, JoinsAtTheScaleItHasAtItsStepWhereverItsTreeWasMade) {
  struct Case {
    std::string what;
    bool framesDrawn;
    float scaleAfterEnable;  ///< the object's height scale, set after the collider is enabled
    float expected;          ///< where the floor is met
  };
  const Case cases[] = {
      {"frames drawn: made ahead from enable", true, 1.0f, 2.0f},
      {"frames drawn, scaled after enable: made again", true, 3.0f, 6.0f},
      {"headless: made when the step joins it", false, 1.0f, 2.0f},
      {"headless, scaled after enable", false, 3.0f, 6.0f},
  };
  for (const Case& c : cases) {
    for (engine::GameObject* root : scene().rootObjects()) root->destroy();
    frames(1);
    engine().setFramesDrawn(c.framesDrawn);
    engine::GameObject& go = object("Floor");
    go.addComponent<engine::TriangleMeshCollider>().setGeometry(floorAt(2.0f));
    go.transform().setLocalScale({1, c.scaleAfterEnable, 1});
    ASSERT_EQ(floorHeight(), -1.0f) << c.what << ": nothing is in the world before a step";
    frames(2);
    EXPECT_NEAR(floorHeight(), c.expected, 1e-4f) << c.what;
  }
}

TEST_F(TriangleMesh, GoneBeforeItsStepLeavesNothingBehind) {
  engine().setFramesDrawn(true);
  for (int i = 0; i < 12; ++i) {
    engine::GameObject& go = object("Floor" + std::to_string(i));
    go.addComponent<engine::TriangleMeshCollider>().setGeometry(floorAt(2.0f));
    go.destroy();
  }
  frames(2);
  EXPECT_EQ(floorHeight(), -1.0f);
}

}  // namespace
