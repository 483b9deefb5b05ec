#pragma once
// Draws a built-in mesh with a shared material at its object's transform.
// Drawn only while enabled and on an object active in the hierarchy.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/render/Material.h"
#include "platform/engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
  Mesh mesh;
  /// Shared asset: changing it changes every renderer that holds it. Null
  /// draws the renderer's default grey.
  std::shared_ptr<Material> material;
  bool castShadows = true;
  /// The ground and what stands far off: drawn after every other solid, so
  /// that the pixels they share with nearer things are shaded once.
  bool backdrop = false;
  /// Promises that this piece never moves, changes its mesh or goes away
  /// while its level runs (a road, a wall, a kerb; never a door or a
  /// pickup): the renderer may then merge it with its neighbours of the
  /// same material into one mesh, drawn in one go.
  bool batchable = false;
};

}  // namespace engine
