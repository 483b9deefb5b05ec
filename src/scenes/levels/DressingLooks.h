#pragma once
// The meshes of the roadside dressing: plants and props that only dress a
// level (no collider, nothing they do), and the warning sign that stands
// before a jump. Each kind is made once and shared, so every copy of a kind
// draws as one instanced draw. Colours are in the vertices (paint 0).

#include <memory>

#include "platform/engine/render/MeshGeometry.h"

namespace scenes {

enum class DressingKind { BroadTree, Pine, SnowPine, Bush, DryBush, GrassTuft, Cactus, Boulder, SandBoulder, StreetLamp, JumpSign };

inline constexpr int kDressingKindCount = 11;

class DressingLooks {
public:
  static std::shared_ptr<const engine::MeshGeometry> geometry(DressingKind kind);
  /// Whether the kind is big enough for its shadow to read.
  static bool castsShadows(DressingKind kind);
  /// Metres round its foot that the kind fills (for keeping copies apart and off the road).
  static float footprint(DressingKind kind);
};

}  // namespace scenes
