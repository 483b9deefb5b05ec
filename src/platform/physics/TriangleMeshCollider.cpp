#include "platform/physics/TriangleMeshCollider.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdint>
#include <semaphore>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

#include <glm/common.hpp>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

/// The triangles Bullet's tree points at. Bullet reads the geometry's own
/// positions and indices where it can (a level's ground and walls are tens of
/// thousands of triangles; a copy of them was the largest part of the physics'
/// memory), and keeps a copy only of what it must change: scaled positions,
/// or indices with the bad triangles left out.
struct Triangles {
  std::shared_ptr<const MeshGeometry> geometry;
  std::vector<glm::vec3> scaled;
  std::vector<std::uint32_t> indices;
  btTriangleIndexVertexArray array;
};

/// Bullet's tree shape only points at its triangles: this one keeps them.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<Triangles> triangles)
      : btBvhTriangleMeshShape(&triangles->array, true), triangles_(std::move(triangles)) {}

private:
  std::unique_ptr<Triangles> triangles_;
};

/// The geometry's triangles, at `scale`; null when none is whole.
std::unique_ptr<Triangles> trianglesOf(const std::shared_ptr<const MeshGeometry>& geometry, glm::vec3 scale) {
  if (!geometry) return nullptr;
  const auto& v = geometry->vertices;
  const auto& idx = geometry->indices;
  auto t = std::make_unique<Triangles>();
  t->geometry = geometry;
  const std::size_t whole = idx.size() / 3 * 3;
  bool allValid = whole == idx.size();
  for (std::size_t i = 0; allValid && i < whole; ++i) allValid = idx[i] < v.size();
  if (!allValid) {
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
      t->indices.insert(t->indices.end(), {idx[i], idx[i + 1], idx[i + 2]});
    }
  }
  const std::vector<std::uint32_t>& used = allValid ? idx : t->indices;
  if (used.empty() || v.size() > static_cast<std::size_t>(INT_MAX) || used.size() / 3 > static_cast<std::size_t>(INT_MAX)) {
    return nullptr;
  }
  btIndexedMesh mesh;
  mesh.m_numTriangles = static_cast<int>(used.size() / 3);
  mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(used.data());
  mesh.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
  mesh.m_numVertices = static_cast<int>(v.size());
  if (scale == glm::vec3(1.0f)) {
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(&v.front().position);
    mesh.m_vertexStride = static_cast<int>(sizeof(MeshGeometry::Vertex));
  } else {
    t->scaled.reserve(v.size());
    for (const MeshGeometry::Vertex& vertex : v) t->scaled.push_back(vertex.position * scale);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(t->scaled.data());
    mesh.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
  }
  mesh.m_vertexType = PHY_FLOAT;
  t->array.addIndexedMesh(mesh, PHY_INTEGER);
  return t;
}

/// The tree over the triangles, scaled; null when there are none. Reads
/// nothing but its arguments, so any thread may make it.
std::unique_ptr<btCollisionShape> treeOf(const std::shared_ptr<const MeshGeometry>& geometry, glm::vec3 scale) {
  std::unique_ptr<Triangles> triangles = trianglesOf(geometry, scale);
  if (!triangles) return nullptr;
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

constexpr std::ptrdiff_t kMostTreesAtOnce = 8;

/// A level's trees take at most half the cores at once, so that the frames
/// drawn meanwhile keep the rest; the main thread, waiting for one at the
/// step, lends its turn meanwhile.
using Turns = std::counting_semaphore<kMostTreesAtOnce * 4>;
std::ptrdiff_t treesAtOnce();
Turns& treeTurns() {
  static Turns turns(treesAtOnce());
  return turns;
}

/// Half the cores this process may run on, at least one.
std::ptrdiff_t treesAtOnce() {
  std::ptrdiff_t cores = std::max(1u, std::thread::hardware_concurrency());
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) cores = std::max(1, CPU_COUNT(&set));
#endif
  return std::clamp<std::ptrdiff_t>(cores / 2, 1, kMostTreesAtOnce);
}

/// The scale the physics world will ask for (its sizes, not its mirroring).
glm::vec3 scaleOf(const Transform& t) {
  glm::vec3 s = glm::abs(t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent()) s *= glm::abs(p->localScale());
  return s;
}

}  // namespace

TriangleMeshCollider::~TriangleMeshCollider() { dropAhead(); }

void TriangleMeshCollider::dropAhead() {
  if (!ahead_.valid()) return;
  // A tree not begun yet is never made; one under way is waited for, so
  // that no thread runs past the collider.
  aheadDropped_->store(true);
  ahead_.wait();
  ahead_ = {};
}

void TriangleMeshCollider::setGeometry(std::shared_ptr<const MeshGeometry> geometry) {
  dropAhead();
  geometry_ = std::move(geometry);
  shapeChanged();
}

void TriangleMeshCollider::aboutToJoin() { startAhead(); }

void TriangleMeshCollider::startAhead() {
#ifndef __EMSCRIPTEN__  // the page has no threads: the step makes it
  if (ahead_.valid() || !geometry_ || geometry_->indices.size() < 3) return;
  aheadScale_ = scaleOf(transform());
  try {
    aheadDropped_ = std::make_shared<std::atomic<bool>>(false);
    ahead_ = std::async(std::launch::async, [geometry = geometry_, scale = aheadScale_, dropped = aheadDropped_] {
      treeTurns().acquire();
      struct Release {
        ~Release() { treeTurns().release(); }
      } release;
      return dropped->load() ? nullptr : treeOf(geometry, scale);
    });
  } catch (const std::system_error&) {
    // No thread to be had: the physics step makes it.
  }
#endif
}

std::unique_ptr<btCollisionShape> TriangleMeshCollider::makeShape(glm::vec3 scale) const {
  std::unique_ptr<btCollisionShape> made;
  if (ahead_.valid()) {
    if (ahead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      // Idle until it is made: another tree may take this thread's core.
      treeTurns().release();
      ahead_.wait();
      treeTurns().acquire();
    }
    made = ahead_.get();
    if (aheadScale_ != scale) made.reset();  // scaled since: made again below
  }
  if (gameObject().getComponentInParent<Rigidbody>()) {
    spdlog::warn("TriangleMeshCollider on {}: a moving body needs a convex shape; left out of the physics world",
                 gameObject().name());
    return nullptr;
  }
  if (!made) made = treeOf(geometry_, scale);
  if (!made) {
    spdlog::warn("TriangleMeshCollider on {}: no triangles; left out of the physics world", gameObject().name());
    return nullptr;
  }
  return made;
}

}  // namespace engine
