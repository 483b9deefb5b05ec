// The built-in solids: their size, and triangles that face out of the solid
// (the renderer culls the other side, so an inward face is a hole).

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "desktop/MeshBuilder.h"

namespace {

using Kind = engine::Mesh::Kind;

struct Case {
  const char* name;
  engine::Mesh mesh;
  glm::vec3 extent;  ///< expected half size of the bounds
};

class MeshBuilderSolids : public ::testing::TestWithParam<Case> {};

TEST_P(MeshBuilderSolids, HaveTheirSizeAndFaceOutwards) {
  const Case& c = GetParam();
  const desktop::MeshData data = desktop::MeshBuilder::build(c.mesh);
  ASSERT_FALSE(data.indices.empty());
  ASSERT_EQ(data.indices.size() % 3, 0u);

  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(hi[axis], c.extent[axis], 1e-3f) << "axis " << axis;
    EXPECT_NEAR(lo[axis], -c.extent[axis], 1e-3f) << "axis " << axis;
  }

  // Every solid here is convex around its centre, so an outward face points
  // away from it and agrees with its vertices' normals.
  const glm::vec3 centre = (lo + hi) * 0.5f;
  for (std::size_t i = 0; i < data.indices.size(); i += 3) {
    const auto& a = data.vertices[data.indices[i]];
    const auto& b = data.vertices[data.indices[i + 1]];
    const auto& d = data.vertices[data.indices[i + 2]];
    const glm::vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::dot(face, a.normal + b.normal + d.normal), 0.0f) << "triangle " << i / 3 << " winds inwards";
    if (c.mesh.kind != Kind::Plane) {
      const glm::vec3 mid = (a.position + b.position + d.position) / 3.0f;
      ASSERT_GE(glm::dot(face, mid - centre), -1e-6f) << "triangle " << i / 3 << " faces into the solid";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MeshBuilderSolids,
    ::testing::Values(Case{"Box", {Kind::Box, {2, 1, 4}}, {1, 0.5f, 2}},
                      Case{"RampWedge", {Kind::RampWedge, {10, 3, 12}}, {5, 1.5f, 6}},
                      Case{"Cylinder", {Kind::Cylinder, {3, 15, 3}}, {1.5f, 7.5f, 1.5f}},
                      Case{"Sphere", {Kind::Sphere, {2, 2, 2}}, {1, 1, 1}},
                      Case{"Capsule", {Kind::Capsule, {1, 3, 1}}, {0.5f, 1.5f, 0.5f}},
                      Case{"Plane", {Kind::Plane, {600, 1, 700}}, {300, 0, 350}},
                      Case{"Wheel", {Kind::Wheel, {0.3f, 0.7f, 0.7f}}, {0.15f, 0.35f, 0.35f}},
                      Case{"BevelBox", {Kind::BevelBox, {1.8f, 0.6f, 4.2f}}, {0.9f, 0.3f, 2.1f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, RampSlopeRisesTowardsPlusZ) {
  const desktop::MeshData ramp = desktop::MeshBuilder::rampWedge({2, 1, 4});
  // The top edge of the wedge (y = +0.5) lies only at the back, z = +2.
  for (const auto& v : ramp.vertices) {
    if (v.position.y > 0.49f) {
      EXPECT_NEAR(v.position.z, 2.0f, 1e-4f);
    }
  }
}

TEST(MeshBuilder, WheelArchCoversTheTopOfItsWheel) {
  const desktop::MeshData arch = desktop::MeshBuilder::build({Kind::WheelArch, {0.4f, 1.0f, 1.0f}});
  ASSERT_FALSE(arch.indices.empty());
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : arch.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    // Every point lies in the tube's wall, between the inner and outer radius.
    const float r = glm::length(glm::vec2(v.position.y, v.position.z));
    EXPECT_GE(r, 0.5f * 5.0f / 6.0f - 1e-4f);
    EXPECT_LE(r, 0.5f + 1e-4f);
  }
  EXPECT_NEAR(hi.x, 0.2f, 1e-4f);
  EXPECT_NEAR(lo.x, -0.2f, 1e-4f);
  EXPECT_NEAR(hi.y, 0.5f, 1e-3f);  // over the top
  EXPECT_LT(lo.y, 0.0f);           // down a little past the axle both ends
  EXPECT_GT(lo.y, -0.15f);
  EXPECT_NEAR(hi.z, 0.5f, 1e-2f);
  EXPECT_NEAR(lo.z, -0.5f, 1e-2f);
  // Faces wind the way their normals point.
  for (std::size_t i = 0; i < arch.indices.size(); i += 3) {
    const auto& a = arch.vertices[arch.indices[i]];
    const auto& b = arch.vertices[arch.indices[i + 1]];
    const auto& c = arch.vertices[arch.indices[i + 2]];
    ASSERT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal), 0.0f);
  }
}

}  // namespace
