#include "scenes/levels/DressingLooks.h"

#include "platform/engine/render/AmbientOcclusion.h"

#include <array>
#include <cmath>

#include "scenes/levels/GeometryWriter.h"
#include "scenes/levels/SceneryProps.h"

namespace scenes {
namespace {

const glm::vec3 kBark(0.34f, 0.23f, 0.14f);
const glm::vec3 kLeaf(0.22f, 0.46f, 0.17f);
const glm::vec3 kNeedle(0.11f, 0.32f, 0.19f);
const glm::vec3 kSnow(0.93f, 0.95f, 0.98f);
const glm::vec3 kStone(0.5f, 0.49f, 0.47f);
const glm::vec3 kSandstone(0.72f, 0.56f, 0.38f);
const glm::vec3 kSteel(0.32f, 0.33f, 0.36f);
const glm::vec3 kSignYellow(1.0f, 0.78f, 0.08f);
const glm::vec3 kSignBlack(0.07f, 0.07f, 0.08f);

/// A chevron pointing up on the face z = `z` facing -z: two slanted bars
/// meeting at (x, y + h/2).
void chevronUp(GeometryWriter& w, float x, float y, float width, float height, float bar, float z) {
  const glm::vec3 n(0, 0, -1);
  const glm::vec3 apex(x, y + height / 2, z), left(x - width / 2, y - height / 2, z), right(x + width / 2, y - height / 2, z);
  const glm::vec3 down(0, -bar, 0);
  w.flatQuad(left, apex, apex + down, left + down, n, kSignBlack, 0);
  w.flatQuad(apex, right, right + down, apex + down, n, kSignBlack, 0);
}

std::shared_ptr<const engine::MeshGeometry> make(DressingKind kind) {
  switch (kind) {
    // The level scenery's own pine, shared with it.
    case DressingKind::Pine: return SceneryProps::look(SceneryKind::Pine).geometry;
    default: break;
  }
  auto g = std::make_shared<engine::MeshGeometry>();
  GeometryWriter w(*g);
  switch (kind) {
    case DressingKind::BroadTree:
      // The scenery's broadleaf tree, rounder than it needs to be at the
      // distances the dressing stands: the same shape in fewer triangles.
      w.frustum({0, 0, 0}, 0.28f, 0.18f, 2.6f, 8, kBark);
      w.ellipsoid({0, 3.6f, 0}, {1.9f, 1.7f, 1.9f}, kLeaf, 0, 0.2f, 1, 6, 9);
      w.ellipsoid({0.8f, 3.0f, 0.5f}, {1.2f, 1.1f, 1.2f}, kLeaf * 0.85f, 0, 0.2f, 2, 6, 9);
      w.ellipsoid({-0.7f, 4.4f, -0.4f}, {1.1f, 1.0f, 1.1f}, kLeaf * 1.1f, 0, 0.2f, 3, 6, 9);
      break;
    case DressingKind::SnowPine:
      w.frustum({0, 0, 0}, 0.25f, 0.15f, 1.6f, 8, kBark);
      w.frustum({0, 1.2f, 0}, 1.8f, 0.0f, 2.6f, 10, kNeedle);
      w.frustum({0, 1.9f, 0}, 1.25f, 0.0f, 1.9f, 10, kSnow);  // snow settled on the lower tier
      w.frustum({0, 2.6f, 0}, 1.4f, 0.0f, 2.2f, 10, kNeedle * 1.1f);
      w.frustum({0, 3.3f, 0}, 0.95f, 0.0f, 1.5f, 10, kSnow);
      w.frustum({0, 3.9f, 0}, 1.0f, 0.0f, 1.9f, 10, kSnow * 0.97f);
      break;
    case DressingKind::Bush:
      w.ellipsoid({0, 0.45f, 0}, {0.9f, 0.6f, 0.85f}, kLeaf * 0.9f, 0, 0.25f, 21, 4, 7);
      w.ellipsoid({0.5f, 0.35f, 0.3f}, {0.6f, 0.45f, 0.6f}, kLeaf * 1.15f, 0, 0.25f, 22, 4, 7);
      w.ellipsoid({-0.45f, 0.3f, -0.2f}, {0.55f, 0.4f, 0.55f}, kLeaf * 0.75f, 0, 0.25f, 23, 4, 7);
      break;
    case DressingKind::DryBush:
      w.ellipsoid({0, 0.35f, 0}, {0.8f, 0.45f, 0.75f}, {0.52f, 0.46f, 0.26f}, 0, 0.35f, 31, 4, 7);
      w.ellipsoid({0.45f, 0.25f, 0.2f}, {0.5f, 0.3f, 0.5f}, {0.44f, 0.38f, 0.22f}, 0, 0.35f, 32, 4, 7);
      break;
    case DressingKind::GrassTuft:
      // Blades as thin upright cones leaning out a little.
      for (int i = 0; i < 7; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 7.0f;
        const glm::vec3 at(std::cos(a) * 0.18f, 0, std::sin(a) * 0.18f);
        w.frustum(at, 0.07f, 0.0f, 0.5f + 0.12f * static_cast<float>(i % 3), 4, kLeaf * (0.9f + 0.08f * static_cast<float>(i % 3)));
      }
      break;
    case DressingKind::Cactus: {
      const glm::vec3 green(0.28f, 0.5f, 0.26f);
      w.frustum({0, 0, 0}, 0.32f, 0.3f, 3.2f, 10, green);
      w.ellipsoid({0, 3.2f, 0}, {0.3f, 0.3f, 0.3f}, green, 0, 0.0f, 0, 4, 8);
      // Two arms: out, then up.
      w.box({0.55f, 1.5f, 0}, {0.8f, 0.4f, 0.4f}, green * 0.95f);
      w.frustum({0.85f, 1.5f, 0}, 0.2f, 0.19f, 1.2f, 8, green * 0.95f);
      w.ellipsoid({0.85f, 2.7f, 0}, {0.2f, 0.2f, 0.2f}, green * 0.95f, 0, 0.0f, 0, 4, 8);
      w.box({-0.5f, 2.0f, 0}, {0.7f, 0.36f, 0.36f}, green * 1.05f);
      w.frustum({-0.78f, 2.0f, 0}, 0.18f, 0.17f, 0.8f, 8, green * 1.05f);
      w.ellipsoid({-0.78f, 2.8f, 0}, {0.18f, 0.18f, 0.18f}, green * 1.05f, 0, 0.0f, 0, 4, 8);
      break;
    }
    case DressingKind::Boulder:
      w.ellipsoid({0, 0.35f, 0}, {1.0f, 0.75f, 0.85f}, kStone, 0, 0.3f, 41, 4, 7);
      w.ellipsoid({0.8f, 0.2f, 0.4f}, {0.5f, 0.4f, 0.45f}, kStone * 0.9f, 0, 0.3f, 42, 4, 7);
      break;
    case DressingKind::SandBoulder:
      w.ellipsoid({0, 0.5f, 0}, {1.2f, 0.9f, 1.0f}, kSandstone, 0, 0.3f, 51, 4, 7);
      w.ellipsoid({-0.9f, 0.25f, 0.3f}, {0.6f, 0.45f, 0.5f}, kSandstone * 0.88f, 0, 0.3f, 52, 4, 7);
      break;
    case DressingKind::StreetLamp:
      w.frustum({0, 0, 0}, 0.16f, 0.16f, 0.3f, 8, kSteel * 0.8f);
      w.frustum({0, 0.3f, 0}, 0.08f, 0.06f, 5.4f, 8, kSteel);
      w.box({0.55f, 5.65f, 0}, {1.2f, 0.1f, 0.12f}, kSteel);
      w.box({1.05f, 5.52f, 0}, {0.5f, 0.16f, 0.28f}, kSteel * 0.8f);
      w.box({1.05f, 5.43f, 0}, {0.42f, 0.03f, 0.22f}, {1.0f, 0.95f, 0.78f});  // the lamp's glass
      break;
    case DressingKind::JumpSign: {
      // Two posts and a yellow board with three black chevrons, facing -z
      // (the way the car comes from). 2.4 m wide, the posts' feet at the
      // origin, a bracket back to what it is mounted on at -x.
      for (float x : {-0.9f, 0.9f}) w.box({x, 1.3f, 0.06f}, {0.12f, 2.6f, 0.12f}, kSteel);
      w.box({-1.1f, 0.5f, 0.06f}, {0.4f, 0.12f, 0.12f}, kSteel);
      w.box({0, 2.6f, 0}, {2.4f, 1.3f, 0.08f}, kSignYellow);
      w.box({0, 2.6f, 0.01f}, {2.5f, 1.4f, 0.06f}, kSignBlack);  // the board's rim
      for (int i = 0; i < 3; ++i) chevronUp(w, -0.7f + 0.7f * static_cast<float>(i), 2.6f, 0.55f, 0.7f, 0.18f, -0.045f);
      break;
    }
    default: break;
  }
  engine::bakeAmbientOcclusion(g->vertices);
  return g;
}

}  // namespace

std::shared_ptr<const engine::MeshGeometry> DressingLooks::geometry(DressingKind kind) {
  static std::array<std::shared_ptr<const engine::MeshGeometry>, kDressingKindCount> made;
  auto& slot = made.at(static_cast<std::size_t>(kind));
  if (!slot) slot = make(kind);
  return slot;
}

bool DressingLooks::castsShadows(DressingKind kind) {
  // Only the tall things: a low bush's or stone's shadow hardly shows, and
  // every caster is drawn again in the shadow pass.
  switch (kind) {
    case DressingKind::BroadTree:
    case DressingKind::Pine:
    case DressingKind::SnowPine:
    case DressingKind::Cactus:
    case DressingKind::StreetLamp:
    case DressingKind::JumpSign: return true;
    default: return false;
  }
}

float DressingLooks::footprint(DressingKind kind) {
  switch (kind) {
    case DressingKind::BroadTree: return 2.6f;
    case DressingKind::Pine:
    case DressingKind::SnowPine: return 2.0f;
    case DressingKind::Bush: return 1.3f;
    case DressingKind::DryBush: return 1.1f;
    case DressingKind::GrassTuft: return 0.4f;
    case DressingKind::Cactus: return 1.2f;
    case DressingKind::Boulder: return 1.5f;
    case DressingKind::SandBoulder: return 1.8f;
    case DressingKind::StreetLamp: return 1.3f;
    case DressingKind::JumpSign: return 1.3f;
  }
  return 1.0f;
}

}  // namespace scenes
