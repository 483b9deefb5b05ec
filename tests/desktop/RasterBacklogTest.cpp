// A software GL is not let sort a whole frame's triangles ahead of drawing
// them: the renderer waits for older batches, and the picture is the same.

#include <cstdint>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "desktop/DesktopApp.h"
#include "desktop/DesktopSession.h"
#include "desktop/GlProgram.h"
#include "desktop/GpuMesh.h"
#include "desktop/InstanceBuffer.h"
#include "desktop/RasterBacklog.h"
#include "desktop/SceneRenderer.h"
#include "desktop/Screenshot.h"
#include "platform/engine/render/Camera.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "support/EngineFixture.h"

namespace {

using desktop::RasterBacklog;

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec2 uShift;
void main() { gl_Position = vec4(aPosition.xy + uShift, aPosition.z, 1.0); }
)";
constexpr const char* kFragment = R"(
uniform vec4 uColor;
out vec4 outColor;
void main() { outColor = uColor; }
)";

/// A screen-filling grid of `cells` x `cells` squares, two triangles each.
desktop::MeshData grid(int cells) {
  desktop::MeshData m;
  for (int y = 0; y <= cells; ++y) {
    for (int x = 0; x <= cells; ++x) {
      desktop::MeshVertex v;
      v.position = {-1.0f + 2.0f * static_cast<float>(x) / static_cast<float>(cells),
                    -1.0f + 2.0f * static_cast<float>(y) / static_cast<float>(cells), 0.0f};
      m.vertices.push_back(v);
    }
  }
  const auto at = [cells](int x, int y) { return static_cast<std::uint32_t>(y * (cells + 1) + x); };
  for (int y = 0; y < cells; ++y) {
    for (int x = 0; x < cells; ++x) {
      for (std::uint32_t i : {at(x, y), at(x + 1, y), at(x + 1, y + 1), at(x, y), at(x + 1, y + 1), at(x, y + 1)}) {
        m.indices.push_back(i);
      }
    }
  }
  return m;
}

/// Draws the grid eight times, each shifted and in its own colour, told to
/// the backlog as the renderer tells it, and reads the picture back.
std::vector<std::uint8_t> drawLayers(RasterBacklog& backlog, const desktop::GlProgram& program, const desktop::GpuMesh& mesh) {
  glViewport(0, 0, 256, 256);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  program.use();
  for (int i = 0; i < 8; ++i) {
    program.set("uShift", glm::vec2(0.1f * static_cast<float>(i), -0.07f * static_cast<float>(i)));
    program.set("uColor", glm::vec4(static_cast<float>(i) / 8.0f, 1.0f - static_cast<float>(i) / 8.0f, 0.5f, 1.0f));
    mesh.draw();
    backlog.drew(mesh.triangleCount());
  }
  backlog.endFrame();
  return desktop::Screenshot::capture({256, 256}).rgba;
}

TEST(RasterBacklog, WaitsForOlderBatchesAndDrawsTheSamePicture) {
  desktop::WindowOptions options;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  if (!RasterBacklog::isSoftwareRenderer()) GTEST_SKIP() << "this GL draws on a GPU: the backlog stays off";
  const desktop::GlProgram program("layers", kVertex, kFragment);
  const desktop::GpuMesh mesh(grid(60));  // 7,200 triangles a draw
  ASSERT_LT(mesh.triangleCount(), RasterBacklog::kBatchTriangles) << "batches must span draws for the test to cover it";

  RasterBacklog off(false), on(true);
  const std::vector<std::uint8_t> plain = drawLayers(off, program, mesh);
  const std::vector<std::uint8_t> held = drawLayers(on, program, mesh);
  EXPECT_EQ(off.waits(), 0u);
  // A fence after every second draw: four batches, all but the newest waited for.
  const std::size_t drawsABatch = (RasterBacklog::kBatchTriangles + mesh.triangleCount() - 1) / mesh.triangleCount();
  EXPECT_EQ(on.waits(), 8 / drawsABatch - RasterBacklog::kBatchesAhead);
  ASSERT_EQ(held.size(), plain.size());
  EXPECT_TRUE(held == plain) << "waiting on the batches changed the picture";
  // The last layer covers the middle of the picture: something was drawn.
  const std::size_t middle = (128 * 256 + 128) * 4;
  EXPECT_EQ(held[middle], 223) << "red of the last layer, 7/8";
}

// One draw larger than a batch (a cell's merged pieces) is made in parts, in
// order: copy by copy, and one big copy in ranges of its triangles.
TEST(RasterBacklog, PartsADrawLargerThanABatchAndDrawsTheSamePicture) {
  desktop::WindowOptions options;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  if (!RasterBacklog::isSoftwareRenderer()) GTEST_SKIP() << "this GL draws on a GPU: the backlog stays off";
  const desktop::GlProgram program("layers", kVertex, kFragment);
  const desktop::GpuMesh big(grid(160));    // 51,200 triangles: one copy in several ranges
  const desktop::GpuMesh small(grid(40));   // 3,200 a copy: a few copies a part
  ASSERT_GT(big.triangleCount(), 2 * RasterBacklog::kBatchTriangles);
  ASSERT_GT(RasterBacklog::kBatchTriangles, 2 * small.triangleCount());
  desktop::InstanceBuffer instances;
  instances.upload(std::vector<desktop::InstanceRecord>(20));
  const auto picture = [&](RasterBacklog& backlog) {
    glViewport(0, 0, 256, 256);
    glClear(GL_COLOR_BUFFER_BIT);
    program.use();
    std::size_t calls = 0;
    for (int i = 0; i < 4; ++i) {
      program.set("uShift", glm::vec2(0.15f * static_cast<float>(i), 0.05f * static_cast<float>(i)));
      program.set("uColor", glm::vec4(0.2f * static_cast<float>(i), 0.3f, 1.0f - 0.2f * static_cast<float>(i), 1.0f));
      calls += backlog.draw(i % 2 ? small : big, instances, 0, i % 2 ? 20 : 1);
    }
    backlog.endFrame();
    return std::pair(calls, desktop::Screenshot::capture({256, 256}).rgba);
  };
  RasterBacklog off(false), on(true);
  const auto [plainCalls, plain] = picture(off);
  const auto [partedCalls, parted] = picture(on);
  EXPECT_EQ(plainCalls, 4u);
  const auto upTo = [](std::size_t n, std::size_t d) { return (n + d - 1) / d; };
  const std::size_t ranges = upTo(big.triangleCount(), RasterBacklog::kBatchTriangles);
  const std::size_t runs = upTo(20, RasterBacklog::kBatchTriangles / small.triangleCount());
  EXPECT_EQ(partedCalls, 2 * ranges + 2 * runs) << "the big copy in ranges, the 20 small ones in runs";
  EXPECT_GT(on.waits(), 0u);
  EXPECT_TRUE(parted == plain) << "drawing in parts changed the picture";
}

class RasterBacklogInLevel : public testing_support::EngineFixture {};

// Racing 10 seen from high over its start: a few hundred thousand triangles.
TEST_F(RasterBacklogInLevel, ALongLevelsFrameIsDrawnInBatches) {
  const auto loaded = scenes::LevelLoader::loadFile(scenes::LevelLoader::defaultFolder() / "mode0_level10.json");
  ASSERT_TRUE(loaded.level) << loaded.error;
  scenes::LevelBuilder::build(scene(), *loaded.level).setActive(true);
  const std::vector<glm::vec3>& line = loaded.level->drivingLine;
  ASSERT_FALSE(line.empty());
  engine::GameObject& eye = scene().createObject("Eye");
  const glm::vec3 from = loaded.level->spawnPoint.position + glm::vec3(0, 120, 0);
  eye.transform().setPosition(from);
  eye.transform().setRotation(glm::quatLookAtLH(glm::normalize(line[line.size() / 2] - from), glm::vec3(0, 1, 0)));
  eye.addComponent<engine::Camera>();

  desktop::WindowOptions options;
  auto session = desktop::DesktopSession::open(options);
  ASSERT_TRUE(session) << "no display and no offscreen EGL driver";
  desktop::SceneRenderer renderer;
  if (!renderer.backlog().active()) GTEST_SKIP() << "this GL draws on a GPU: the backlog stays off";
  frames(1);
  renderer.render(engine(), {640, 360});
  ASSERT_GT(renderer.stats().triangles, 3 * RasterBacklog::kBatchTriangles) << "the view must hold several batches";
  EXPECT_GT(renderer.backlog().waits(), 0u) << "the frame's draws are not told to the backlog";
}

}  // namespace
