#pragma once
// Builds the triangles of the engine's built-in solids (engine::Mesh kinds)
// at their size in metres, centred on the object's origin.

#include "desktop/MeshData.h"
#include "platform/engine/render/Mesh.h"

namespace desktop {

class MeshBuilder {
public:
  /// Segments around round solids; enough for a smooth silhouette at 720p.
  static constexpr int kRoundSegments = 28;

  static MeshData build(const engine::Mesh& mesh);

  static MeshData box(glm::vec3 size);
  static MeshData rampWedge(glm::vec3 size);
  static MeshData cylinder(float diameter, float height);
  static MeshData sphere(float diameter);
  static MeshData capsule(float diameter, float height);
  static MeshData plane(float width, float depth);
  static MeshData wheel(float width, float diameter);
};

}  // namespace desktop
