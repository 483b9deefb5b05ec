#pragma once
// The triangles of a level's terrain, cut into square tiles so that the
// renderer leaves out those behind the camera. Where the ground is flat
// the ground plane's own material shows; steep slopes turn to the theme's
// rock, high ground to its caps (snow, or land above the sea), and hollows
// and the feet of slopes are darkened as less of the sky reaches them. A
// city gets a skyline of towers round its edge in the same tiles. Each
// tile's vertices are relative to its `centre`, where its object stands, so
// that the renderer can order the tiles near to far.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/render/MeshGeometry.h"
#include "scenes/levels/TerrainShape.h"

namespace scenes {

class TerrainMesh {
public:
  struct Tile {
    std::shared_ptr<const engine::MeshGeometry> geometry;
    glm::vec3 centre{0.0f};  ///< world
  };
  /// Tiles along each side; `cells` grid squares along each side in all.
  /// Far hills need no finer grid than some 30 m: they stand in the haze.
  static std::vector<Tile> build(const TerrainShape& shape, int tiles = 6, int cells = 84);
};

}  // namespace scenes
