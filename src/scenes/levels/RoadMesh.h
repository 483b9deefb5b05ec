#pragma once
// The solid of one track piece swept along its centre line: the driving
// surface (textured, with white edge lines, kerbs on curves and warning
// stripes on ramps), its sides and underside, end faces, and what the piece
// kind adds (walls, railings, a tunnel's arch). The same triangles are the
// piece's collider, so what the car drives on is what the player sees.

#include <memory>
#include <vector>

#include "platform/engine/render/MeshGeometry.h"
#include "scenes/levels/RoadCentreline.h"

namespace scenes {

struct RoadPieceMesh {
  std::shared_ptr<engine::MeshGeometry> geometry;
  /// Points under the road where a pillar reaches down to the ground.
  std::vector<glm::vec3> supports;
};

class RoadMesh {
public:
  static RoadPieceMesh build(const SegmentPath& path, const TrackRun& run);
};

}  // namespace scenes
