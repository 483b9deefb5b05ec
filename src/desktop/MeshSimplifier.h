#pragma once
// A coarse stand-in for a mesh seen from far away, where a copy covers a few
// pixels and its hundreds of triangles each cover a fraction of one: the
// vertices are gathered into the cells of a grid laid over the mesh's box
// and each cell's vertices become one (their mean place, normal, colour and
// paint), and the triangles left with fewer than three corners go. The
// outline and the mean colour stay; the detail a few pixels cannot show goes.

#include "desktop/MeshData.h"

namespace desktop {

class MeshSimplifier {
public:
  /// `data` merged over a grid of `cellsAcross` cells along each side of
  /// its box.
  static MeshData clustered(const MeshData& data, int cellsAcross);
};

}  // namespace desktop
