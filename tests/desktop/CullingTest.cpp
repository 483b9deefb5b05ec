// The renderer draws what the camera can see: pieces behind it cost no draw,
// in the camera's pass or the shadow pass.

#include <memory>

#include <gtest/gtest.h>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "desktop/SceneRenderer.h"
#include "desktop/TestScene.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "support/EngineFixture.h"

namespace {

class Culling : public testing_support::EngineFixture {
protected:
  engine::MeshRenderer& box(glm::vec3 at) {
    engine::GameObject& go = engine().activeScene().createObject("Box");
    go.transform().setPosition(at);
    auto& r = go.addComponent<engine::MeshRenderer>();
    r.mesh = engine::Mesh(engine::Mesh::Kind::Box, glm::vec3(2.0f));
    r.material = material_;
    return r;
  }
  desktop::SceneRenderer::Stats draw(desktop::SceneRenderer& renderer) {
    frames(1);
    renderer.render(engine(), {320, 180});
    return renderer.stats();
  }
  std::shared_ptr<engine::Material> material_ = std::make_shared<engine::Material>();
};

TEST_F(Culling, AThousandBoxesBehindTheCameraCostNoDraw) {
  const desktop_testing::TestScene scene = desktop_testing::buildTestScene(engine(), desktop_testing::firstLevel(), false);
  // The sun straight overhead: the shadow map covers a column round the view
  // ahead, so nothing behind the camera can cast a shadow into the picture.
  for (engine::Light* l : engine().findObjectsOfType<engine::Light>()) {
    l->transform().setRotation(glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1)));
  }
  desktop::WindowOptions options;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  desktop::SceneRenderer renderer;
  const desktop::SceneRenderer::Stats before = draw(renderer);
  ASSERT_TRUE(before.shadows) << "the shadow pass must run for the test to cover it";
  ASSERT_GT(before.drawCalls, 10u) << "the level's pieces in view are drawn";

  const engine::Transform& eye = scene.camera->transform();
  glm::vec3 back = -eye.forward();
  back.y = 0;
  back = glm::normalize(back);
  const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), back));
  for (int i = 0; i < 1000; ++i) {
    box(eye.position() + back * (70.0f + 3.0f * static_cast<float>(i / 20)) +
        side * (4.0f * static_cast<float>(i % 20 - 10)));
  }
  const desktop::SceneRenderer::Stats behind = draw(renderer);
  EXPECT_EQ(behind.drawCalls, before.drawCalls);
  EXPECT_EQ(behind.triangles, before.triangles);
  EXPECT_EQ(behind.culled, before.culled + 1000);

  // The same box in front of the camera is drawn.
  box(eye.position() + eye.forward() * 12.0f);
  const desktop::SceneRenderer::Stats ahead = draw(renderer);
  EXPECT_GT(ahead.drawCalls, before.drawCalls);
  EXPECT_GT(ahead.triangles, before.triangles);
  EXPECT_EQ(ahead.culled, behind.culled);
}

}  // namespace
