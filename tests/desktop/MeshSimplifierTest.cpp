// A far copy's coarse stand-in keeps the mesh's outline with a fraction of
// its triangles, and every triangle it keeps is a real one.

#include <algorithm>
#include <array>
#include <set>

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "desktop/MeshBuilder.h"
#include "desktop/MeshSimplifier.h"

namespace {

using desktop::MeshData;

struct Box {
  glm::vec3 min, max;
};
Box boundsOf(const MeshData& m) {
  Box b{m.vertices.front().position, m.vertices.front().position};
  for (const auto& v : m.vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

TEST(MeshSimplifier, AFineMeshKeepsItsOutlineWithFewTrianglesAndNoneDegenerate) {
  struct Case {
    const char* name;
    MeshData mesh;
    bool halves;  ///< has detail enough to lose half its triangles
  };
  const Case cases[] = {
      {"sphere", desktop::MeshBuilder::sphere(2.0f), true},
      {"wheel", desktop::MeshBuilder::wheel(0.3f, 0.7f), true},
      // Thin along two sides: it must keep its shape, not merge to nothing.
      {"post", desktop::MeshBuilder::cylinder(0.3f, 6.0f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.mesh.indices.size(), 300u);  // the premise: a mesh with detail to lose
    const MeshData coarse = desktop::MeshSimplifier::clustered(c.mesh, 5);
    if (c.halves) {
      EXPECT_LE(coarse.indices.size() * 2, c.mesh.indices.size());
    }
    EXPECT_GE(coarse.indices.size(), 3u * 8);
    ASSERT_EQ(coarse.indices.size() % 3, 0u);
    // The outline: its box shrinks by less than a cell on every side.
    const Box full = boundsOf(c.mesh), small = boundsOf(coarse);
    const glm::vec3 extent = full.max - full.min;
    for (int axis = 0; axis < 3; ++axis) {
      const float cell = extent[axis] / 5.0f;
      EXPECT_LE(small.min[axis] - full.min[axis], cell);
      EXPECT_LE(full.max[axis] - small.max[axis], cell);
      EXPECT_GE(small.min[axis], full.min[axis] - 1e-4f);
      EXPECT_LE(small.max[axis], full.max[axis] + 1e-4f);
    }
    for (std::size_t t = 0; t < coarse.indices.size(); t += 3) {
      const std::uint32_t a = coarse.indices[t], b = coarse.indices[t + 1], d = coarse.indices[t + 2];
      ASSERT_LT(std::max({a, b, d}), coarse.vertices.size());
      EXPECT_TRUE(a != b && b != d && a != d) << "a triangle with a corner twice at " << t;
    }
  }
}

}  // namespace
