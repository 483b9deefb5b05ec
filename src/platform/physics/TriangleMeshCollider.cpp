#include "platform/physics/TriangleMeshCollider.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <semaphore>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

#include <glm/common.hpp>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace engine {
namespace {

/// Bullet's tree shape only points at its triangles: this one keeps them.
class OwnedTriangleMeshShape : public btBvhTriangleMeshShape {
public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
      : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
  std::unique_ptr<btTriangleMesh> mesh_;
};

/// The tree over the triangles, scaled; null when there are none. Reads
/// nothing but its arguments, so any thread may make it.
std::unique_ptr<btCollisionShape> treeOf(const std::shared_ptr<const MeshGeometry>& geometry, glm::vec3 scale) {
  auto mesh = std::make_unique<btTriangleMesh>();
  if (geometry) {
    const auto& v = geometry->vertices;
    const auto& idx = geometry->indices;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
      mesh->addTriangle(bullet::toBt(v[idx[i]].position * scale), bullet::toBt(v[idx[i + 1]].position * scale),
                        bullet::toBt(v[idx[i + 2]].position * scale), false);
    }
  }
  if (mesh->getNumTriangles() == 0) return nullptr;
  return std::make_unique<OwnedTriangleMeshShape>(std::move(mesh));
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
