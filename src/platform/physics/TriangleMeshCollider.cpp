#include "platform/physics/TriangleMeshCollider.h"

#include <climits>
#include <cstdint>
#include <vector>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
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

}  // namespace

void TriangleMeshCollider::setGeometry(std::shared_ptr<const MeshGeometry> geometry) {
  geometry_ = std::move(geometry);
  shapeChanged();
}

std::unique_ptr<btCollisionShape> TriangleMeshCollider::makeShape(glm::vec3 scale) const {
  if (gameObject().getComponentInParent<Rigidbody>()) {
    spdlog::warn("TriangleMeshCollider on {}: a moving body needs a convex shape; left out of the physics world",
                 gameObject().name());
    return nullptr;
  }
  std::unique_ptr<Triangles> triangles = trianglesOf(geometry_, scale);
  if (!triangles) {
    spdlog::warn("TriangleMeshCollider on {}: no triangles; left out of the physics world", gameObject().name());
    return nullptr;
  }
  return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
}

}  // namespace engine
