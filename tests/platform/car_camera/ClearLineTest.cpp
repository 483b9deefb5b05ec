// A cutscene camera with a clear line to its figure: moved behind a wall,
// it stands on the figure's side of it; its orientation is its own.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/car_camera/ClearLine.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "support/EngineFixture.h"

namespace {

class ClearLines : public testing_support::EngineFixture {};

TEST_F(ClearLines, ACameraMovedBehindAWallStandsOnTheFiguresSide) {
  engine::GameObject& wall = object("Wall");
  wall.transform().setPosition({0, 3, -6});
  wall.addComponent<engine::BoxCollider>().setSize({12, 6, 1});
  engine::GameObject& figure = object("Figure");
  frames(2);  // the wall is in the physics world
  engine::GameObject& camera = object("Camera");
  auto& line = camera.addComponent<carcam::ClearLine>();
  line.subject = figure.transform();
  const glm::quat aim = glm::angleAxis(0.3f, glm::vec3(0, 1, 0));
  camera.transform().setRotation(aim);
  for (const float z : {-4.0f, -12.0f}) {
    camera.transform().setPosition({0, 2, z});  // as a tween would each frame
    frames(1);
    const glm::vec3 at = camera.transform().position();
    EXPECT_GT(at.z, -5.5f) << "from z " << z << ": on the figure's side of the wall";
    if (z > -5.0f) {
      EXPECT_NEAR(at.z, z, 1e-4f) << "nothing in the way: where it was put";
    }
    EXPECT_EQ(camera.transform().rotation(), aim);
  }
}

}  // namespace
