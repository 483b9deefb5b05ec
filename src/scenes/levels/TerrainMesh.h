#pragma once
// The triangles of a level's terrain, cut into square tiles so that the
// renderer leaves out those behind the camera. Where the ground is flat
// the ground plane's own material shows; steep slopes turn to the theme's
// rock, high ground to its caps (snow, or land above the sea), and hollows
// and the feet of slopes are darkened as less of the sky reaches them. A
// city gets a skyline of towers round its edge in the same tiles. World
// coordinates: the object drawing a tile stands at the origin.

#include <memory>
#include <vector>

#include "platform/engine/render/MeshGeometry.h"
#include "scenes/levels/TerrainShape.h"

namespace scenes {

class TerrainMesh {
public:
  /// Tiles along each side; `cells` grid squares along each side in all.
  static std::vector<std::shared_ptr<const engine::MeshGeometry>> build(const TerrainShape& shape, int tiles = 6,
                                                                        int cells = 120);
};

}  // namespace scenes
