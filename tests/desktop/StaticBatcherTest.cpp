// A level's standing pieces are drawn merged: a few meshes per material and
// cell of the ground instead of one draw a piece; what moves stays apart.

#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "desktop/MeshCache.h"
#include "desktop/SceneRenderer.h"
#include "desktop/StaticBatcher.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"

namespace {

class StaticBatching : public testing_support::EngineFixture {
protected:
  desktop::SceneRenderer::Stats draw(desktop::SceneRenderer& renderer) {
    frames(1);
    renderer.render(engine(), {320, 180});
    return renderer.stats();
  }
  /// Moved by an animation of its own or of an object it hangs from.
  static bool animated(const engine::GameObject& go) {
    for (const engine::Transform* t = &go.transform(); t; t = t->parent()) {
      if (t->gameObject().getComponent<engine::Animation>()) return true;
    }
    return false;
  }
};

// Racing 2 has a door: a gate that slides up when the car comes.
TEST_F(StaticBatching, ALevelsStandingPiecesBecomeFewBatchesAndItsDoorStaysApart) {
  const auto loaded = scenes::LevelLoader::loadFile(scenes::LevelLoader::defaultFolder() / "mode0_level2.json");
  ASSERT_TRUE(loaded.level) << loaded.error;
  engine::GameObject& root = scenes::LevelBuilder::build(scene(), *loaded.level);
  root.setActive(true);
  engine::GameObject& eye = scene().createObject("Eye");
  // High over the start, looking down the course: much of the track in view.
  const std::vector<glm::vec3>& line = loaded.level->drivingLine;
  ASSERT_FALSE(line.empty());
  const glm::vec3 from = loaded.level->spawnPoint.position + glm::vec3(0, 80, 0);
  eye.transform().setPosition(from);
  eye.transform().setRotation(glm::quatLookAtLH(glm::normalize(line[line.size() / 2] - from), glm::vec3(0, 1, 0)));
  eye.addComponent<engine::Camera>();

  std::size_t batchable = 0, doors = 0, shown = 0;
  std::vector<engine::MeshRenderer*> standing;
  for (engine::MeshRenderer* r : engine().findObjectsOfType<engine::MeshRenderer>(true)) {
    if (r->isActiveAndEnabled()) ++shown;
    if (r->gameObject().name() == "DoorPanel") {
      ++doors;
      EXPECT_FALSE(r->batchable) << "a door slides up: it must not be frozen into a batch";
    }
    if (!r->batchable) continue;
    ++batchable;
    EXPECT_FALSE(animated(r->gameObject())) << r->gameObject().name() << " moves but is marked batchable";
    if (r->isActiveAndEnabled() && !(r->material && r->material->color.a < 0.99f)) standing.push_back(r);
  }
  ASSERT_GT(doors, 0u) << "the level must have a door for the test to cover it";
  ASSERT_GT(standing.size(), 80u) << "a long level has many standing pieces";

  desktop::WindowOptions options;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  desktop::SceneRenderer renderer;
  const desktop::SceneRenderer::Stats first = draw(renderer);
  const desktop::StaticBatcher& batcher = renderer.batcher();
  EXPECT_EQ(batcher.pieceCount(), standing.size());
  EXPECT_LT(batcher.batches().size() * 2, standing.size()) << "pieces of one material in one cell share a batch";
  EXPECT_GT(first.triangles, 0u);
  // Only what is drawn piece by piece is uploaded piece by piece: the merged
  // pieces' meshes reach the GPU inside their batches alone.
  EXPECT_LE(renderer.meshes().uploaded(), shown - standing.size());

  // A frame that changes nothing merges nothing again, and draws the same.
  const std::size_t rebuilds = batcher.rebuilds();
  const desktop::SceneRenderer::Stats again = draw(renderer);
  EXPECT_EQ(batcher.rebuilds(), rebuilds);
  EXPECT_EQ(again.drawCalls, first.drawCalls);
  EXPECT_EQ(again.triangles, first.triangles);

  // A piece hidden leaves the batches.
  standing.front()->setEnabled(false);
  draw(renderer);
  EXPECT_EQ(batcher.rebuilds(), rebuilds + 1);
  EXPECT_EQ(batcher.pieceCount(), standing.size() - 1);
  standing.front()->setEnabled(true);
  const desktop::SceneRenderer::Stats merged = draw(renderer);
  EXPECT_EQ(merged.drawCalls, first.drawCalls);

  // The same frame with every piece on its own costs many more draws.
  for (engine::MeshRenderer* r : standing) r->batchable = false;
  const desktop::SceneRenderer::Stats apart = draw(renderer);
  EXPECT_EQ(batcher.pieceCount(), 0u);
  EXPECT_GT(apart.drawCalls, merged.drawCalls) << "the draws follow the batches in view, not the pieces";
}

}  // namespace
