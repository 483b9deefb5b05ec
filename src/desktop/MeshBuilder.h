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
  /// The game's own triangles; none for a missing geometry.
  static MeshData custom(const engine::MeshGeometry* geometry);
  /// A box whose twelve edges are cut at 45 degrees, a fifth of its smallest side deep.
  static MeshData bevelBox(glm::vec3 size);
  /// A wheel arch: the upper half (and a little more) of a tube round the x
  /// axis, outer radius diameter / 2, the tube's wall a sixth of that thick.
  static MeshData wheelArch(float width, float diameter);
  /// The inside of a unit sphere for the sky, from a little below the
  /// horizon to the zenith. uv: u round the horizon (0..1, the seam
  /// duplicated so textures wrap cleanly), v from 0 at the horizon to 1 at
  /// the zenith (1 - (1 - height)^5, so the horizon's colour gathers in the
  /// lowest ten degrees or so). color.x: how much sky shows over the horizon haze (0 at
  /// the horizon .. 1 from 7 degrees up); color.y: how much of the ground
  /// colour shows below the horizon.
  static MeshData skyDome();
};

}  // namespace desktop
