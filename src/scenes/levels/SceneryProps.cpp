/*
 * Builds each scenery kind's mesh, default colour and collision box from simple solids, and keeps
 * the result for reuse. A request goes through look(), which calls make() the first time a kind is
 * asked for and afterwards hands out copies of the stored result that share one geometry. The
 * collision boxes are set by hand and not measured from the mesh, so resizing a shape means
 * changing its box too.
 */
#include "scenes/levels/SceneryProps.h"

#include "platform/engine/render/AmbientOcclusion.h"

#include <array>
#include <cmath>

#include "scenes/levels/GeometryWriter.h"

namespace scenes {
namespace {

const glm::vec3 kBark(0.36f, 0.24f, 0.14f);
const glm::vec3 kLeaf(0.2f, 0.5f, 0.18f);
const glm::vec3 kNeedle(0.12f, 0.36f, 0.2f);
const glm::vec3 kWhite(0.95f, 0.95f, 0.95f);
const glm::vec3 kBlack(0.08f, 0.08f, 0.09f);
const glm::vec3 kSteel(0.6f, 0.62f, 0.66f);
const glm::vec3 kConcrete(0.6f, 0.6f, 0.58f);

using Writer = GeometryWriter;

SceneryLook make(SceneryKind kind) {
  auto g = std::make_shared<engine::MeshGeometry>();
  Writer w(*g);
  SceneryLook look;
  switch (kind) {
    case SceneryKind::Tree:
      w.frustum({0, 0, 0}, 0.28f, 0.18f, 2.6f, 8, kBark);
      w.ellipsoid({0, 3.6f, 0}, {1.9f, 1.7f, 1.9f}, kLeaf, 1, 0.2f, 1);
      w.ellipsoid({0.8f, 3.0f, 0.5f}, {1.2f, 1.1f, 1.2f}, kLeaf * 0.85f, 1, 0.2f, 2);
      w.ellipsoid({-0.7f, 4.4f, -0.4f}, {1.1f, 1.0f, 1.1f}, kLeaf * 1.1f, 1, 0.2f, 3);
      look.defaultColor = {1, 1, 1};
      // Only the trunk is solid: the box spans y 0 to 2.6, the trunk's height, while the crown
      // reaches 1.9 m out and can be driven through.
      look.colliderCentre = {0, 1.3f, 0};
      look.colliderSize = {0.5f, 2.6f, 0.5f};
      break;
    case SceneryKind::Pine:
      w.frustum({0, 0, 0}, 0.25f, 0.15f, 1.6f, 8, kBark);
      // Each tier starts below the tip of the one beneath (the first ends at 3.8, the second
      // starts at 2.6), so the tips stay hidden inside the tree.
      w.frustum({0, 1.2f, 0}, 1.8f, 0.0f, 2.6f, 10, kNeedle, 1);
      w.frustum({0, 2.6f, 0}, 1.4f, 0.0f, 2.2f, 10, kNeedle * 1.1f, 1);
      w.frustum({0, 3.9f, 0}, 1.0f, 0.0f, 1.9f, 10, kNeedle * 1.2f, 1);
      look.colliderCentre = {0, 1.5f, 0};
      look.colliderSize = {0.6f, 3.0f, 0.6f};
      break;
    case SceneryKind::Rock:
      // The centre is lower than the vertical radius, so the stone reaches about 0.6 m below its
      // origin and looks bedded in the ground.
      w.ellipsoid({0, 0.5f, 0}, {1.6f, 1.1f, 1.3f}, {0.52f, 0.5f, 0.47f}, 1, 0.3f, 7);
      w.ellipsoid({1.1f, 0.3f, 0.6f}, {0.8f, 0.6f, 0.7f}, {0.46f, 0.44f, 0.42f}, 1, 0.3f, 8);
      look.colliderCentre = {0.2f, 0.6f, 0.1f};
      look.colliderSize = {2.6f, 1.4f, 2.2f};
      break;
    case SceneryKind::Cone:
      w.box({0, 0.02f, 0}, {0.5f, 0.04f, 0.5f}, kBlack);
      w.frustum({0, 0.04f, 0}, 0.22f, 0.15f, 0.28f, 14, {1.0f, 0.42f, 0.05f}, 1);
      // Each section starts where the last one ends, in height and radius: 0.04 + 0.28 = 0.32,
      // then 0.44, and the tip at 0.72, which is also the collider's height. Changing one section
      // moves all those above it.
      w.frustum({0, 0.32f, 0}, 0.15f, 0.11f, 0.12f, 14, kWhite);
      w.frustum({0, 0.44f, 0}, 0.11f, 0.02f, 0.28f, 14, {1.0f, 0.42f, 0.05f}, 1);
      look.colliderCentre = {0, 0.36f, 0};
      look.colliderSize = {0.4f, 0.72f, 0.4f};
      break;
    case SceneryKind::TyreStack:
      for (int i = 0; i < 4; ++i) {
        // A tyre of 0.27 and its band of 0.03 fill the 0.3 step exactly, so four make the 1.2 m of
        // the collider.
        const float y = 0.3f * static_cast<float>(i);
        w.frustum({0, y, 0}, 0.42f, 0.42f, 0.27f, 16, kBlack);
        w.frustum({0, y + 0.27f, 0}, 0.3f, 0.3f, 0.03f, 16, i % 2 ? kWhite : glm::vec3(0.85f, 0.1f, 0.1f), 1);
      }
      look.defaultColor = {0.85f, 0.1f, 0.1f};
      look.colliderCentre = {0, 0.6f, 0};
      look.colliderSize = {0.84f, 1.2f, 0.84f};
      break;
    case SceneryKind::Barrel:
      w.frustum({0, 0, 0}, 0.3f, 0.3f, 0.9f, 16, {0.1f, 0.35f, 0.75f}, 1);
      // The hoops are 0.01 wider than the drum, so their sides stand clear of its surface instead
      // of flickering against it.
      w.frustum({0, 0.2f, 0}, 0.31f, 0.31f, 0.06f, 16, kSteel);
      w.frustum({0, 0.64f, 0}, 0.31f, 0.31f, 0.06f, 16, kSteel);
      look.defaultColor = {0.1f, 0.35f, 0.75f};
      look.colliderCentre = {0, 0.45f, 0};
      look.colliderSize = {0.6f, 0.9f, 0.6f};
      break;
    case SceneryKind::Flag:
      w.frustum({0, 0, 0}, 0.06f, 0.04f, 5.5f, 8, kWhite);
      w.box({0.85f, 4.9f, 0}, {1.6f, 1.0f, 0.04f}, {0.9f, 0.15f, 0.15f}, 1);
      look.defaultColor = {0.9f, 0.15f, 0.15f};
      look.colliderCentre = {0, 2.75f, 0};
      look.colliderSize = {0.15f, 5.5f, 0.15f};
      break;
    case SceneryKind::CrowdStand: {
      // Four rows of seats facing +z, people on them, a roof on posts.
      const std::array<glm::vec3, 6> shirts = {glm::vec3(0.9f, 0.2f, 0.2f), glm::vec3(0.2f, 0.4f, 0.9f),
                                               glm::vec3(0.95f, 0.8f, 0.2f), glm::vec3(0.2f, 0.7f, 0.3f),
                                               glm::vec3(0.95f, 0.95f, 0.95f), glm::vec3(0.6f, 0.3f, 0.7f)};
      for (int row = 0; row < 4; ++row) {
        const float y = 0.6f * static_cast<float>(row), z = -1.0f * static_cast<float>(row);
        // Each row is a block from the ground up to y + 0.6, so no gap shows under the higher
        // ones: row 3 has y = 1.8, centre 1.2 and height 2.4. The bodies below start at that same
        // y + 0.6.
        w.box({0, y * 0.5f + 0.3f, z}, {14, y + 0.6f, 1.0f}, kConcrete, 1);
        for (int seat = 0; seat < 12; ++seat) {
          const float x = -6.2f + 1.13f * static_cast<float>(seat) + 0.2f * static_cast<float>(row % 2);
          // As 7 leaves 1 when divided by 6, neighbours along a row take successive shirts, and
          // each row starts 3 further on, so the same colour never sits directly behind itself.
          const glm::vec3 shirt = shirts[static_cast<std::size_t>((seat * 7 + row * 3) % 6)];
          w.box({x, y + 0.85f, z}, {0.45f, 0.5f, 0.3f}, shirt);
          w.ellipsoid({x, y + 1.25f, z}, {0.15f, 0.17f, 0.15f}, {0.85f, 0.66f, 0.5f});
        }
      }
      for (float x : {-6.8f, 6.8f}) w.box({x, 2.6f, -3.2f}, {0.2f, 5.2f, 0.2f}, kSteel);
      w.box({0, 5.3f, -1.7f}, {15, 0.2f, 4.6f}, {0.85f, 0.2f, 0.2f});
      look.defaultColor = {0.62f, 0.62f, 0.6f};
      // One box stands for the whole stepped stand, so a car meets a wall 2.8 m high at the front
      // row rather than steps. The roof and the upper part of its posts are not solid.
      look.colliderCentre = {0, 1.4f, -1.6f};
      look.colliderSize = {14.2f, 2.8f, 4.2f};
      break;
    }
    case SceneryKind::Billboard:
      for (float x : {-3.0f, 3.0f}) w.box({x, 2.0f, 0}, {0.25f, 4.0f, 0.25f}, kSteel);
      w.box({0, 5.5f, 0}, {8.4f, 3.4f, 0.2f}, kBlack);
      // The layers are stacked in z so that no two faces coincide: the board's front is at 0.1,
      // this panel's at 0.145 and the red block's at 0.18.
      w.box({0, 6.3f, 0.12f}, {8.0f, 1.4f, 0.05f}, {1.0f, 0.8f, 0.1f}, 1);
      w.box({0, 4.9f, 0.12f}, {8.0f, 1.4f, 0.05f}, kWhite);
      w.box({-2.4f, 4.9f, 0.16f}, {2.6f, 0.7f, 0.04f}, {0.9f, 0.15f, 0.1f});
      look.defaultColor = {1.0f, 0.8f, 0.1f};
      look.colliderCentre = {0, 2.0f, 0};
      // Covers both posts and the space between them, so nothing drives through under the board.
      look.colliderSize = {6.3f, 4.0f, 0.3f};
      break;
    case SceneryKind::Building: {
      // Walls painted by the material (its window grid), a roof, a rim.
      const float h = 28;
      for (const glm::vec3& n : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
        const glm::vec3 across(n.z, 0, -n.x);
        const glm::vec3 c = n * 7.0f;
        // The texture coordinates give 4 m a unit both ways (14 / 3.5 and 28 / 7). The 7 is not
        // derived from h, so a new height needs a new value here or the windows stretch.
        w.quad({c - across * 7.0f, c + across * 7.0f, c + across * 7.0f + glm::vec3(0, h, 0), c - across * 7.0f + glm::vec3(0, h, 0)},
               {n, n, n, n}, {{0, 0}, {3.5f, 0}, {3.5f, 7}, {0, 7}}, glm::vec3(1.0f), 1);
      }
      w.box({0, h + 0.2f, 0}, {14.4f, 0.4f, 14.4f}, {0.3f, 0.3f, 0.32f});
      w.box({3, h + 1.2f, -2}, {3, 2, 3}, kSteel);
      look.defaultColor = {0.55f, 0.6f, 0.7f};
      look.colliderCentre = {0, h / 2, 0};
      look.colliderSize = {14, h, 14};
      break;
    }
    case SceneryKind::Water:
      w.quad({glm::vec3(-100, 0, -100), glm::vec3(100, 0, -100), glm::vec3(100, 0, 100), glm::vec3(-100, 0, 100)},
             {glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)},
             {{0, 0}, {50, 0}, {50, 50}, {0, 50}}, glm::vec3(1.0f), 1);
      // No collider is set here or for the cloud, so the size stays 0 and neither is solid.
      look.defaultColor = {0.15f, 0.4f, 0.6f};
      look.castsShadows = false;
      break;
    case SceneryKind::Cloud:
      w.ellipsoid({0, 0, 0}, {9, 4, 6}, kWhite, 1, 0.1f, 11);
      w.ellipsoid({7, -1, 1}, {6, 3, 5}, kWhite, 1, 0.1f, 12);
      w.ellipsoid({-7, -1, -1}, {6, 3, 4}, kWhite, 1, 0.1f, 13);
      w.ellipsoid({2, 2.5f, 0}, {5, 3, 4}, kWhite, 1, 0.1f, 14);
      look.defaultColor = {1, 1, 1};
      look.castsShadows = false;
      break;
  }
  // Has to wait until the switch has written all the parts, and comes before the geometry is
  // stored in the look, where it is const.
  engine::bakeAmbientOcclusion(g->vertices);
  look.geometry = std::move(g);
  return look;
}

}  // namespace

SceneryLook SceneryProps::look(SceneryKind kind) {
  // Made once per kind and shared, so a row of fifty trees is one mesh on the GPU.
  static std::array<SceneryLook, 12> made;
  static std::array<bool, 12> done{};
  const auto i = static_cast<std::size_t>(kind);
  // A kind past the end of the arrays gets a new mesh on every call and shares nothing, so both
  // sizes must grow when a kind is added.
  if (i >= made.size()) return make(kind);
  if (!done[i]) {
    made[i] = make(kind);
    done[i] = true;
  }
  return made[i];
}

}  // namespace scenes
