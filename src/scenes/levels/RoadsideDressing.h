#pragma once
// Dresses a level for the eye: plants and props by the level's theme
// scattered beside the driving line, and a warning sign before every jump.
// Everything it places is drawn only: no collider, no component that runs,
// so the driving line's physics and the headless frame are as they were.
// Nothing stands on a road, near the driving line (a gap's flight included),
// on another piece or scenery item, or off the ground. Fewer copies at low
// quality.

#include <array>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/render/Material.h"

#include "scenes/levels/DressingLooks.h"
#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

struct DressingItem {
  DressingKind kind = DressingKind::Bush;
  glm::vec3 position{0.0f};  ///< its foot, world metres
  float yaw = 0;             ///< degrees about +y
  float scale = 1;
  bool operator==(const DressingItem&) const = default;
};

/// One material a kind, shared by every copy; empty until a copy needs it.
using DressingMaterials = std::array<std::shared_ptr<engine::Material>, kDressingKindCount>;

class RoadsideDressing {
public:
  /// Metres kept clear between anything placed and a road's edge.
  static constexpr float kRoadClearance = 3.0f;
  /// Metres kept clear of the driving line, which also crosses the gaps.
  static constexpr float kLineClearance = 9.0f;

  /// What to place, the same every time for the same level. `runs` are the
  /// level's track runs as traced (one list of segment paths a run, in the
  /// order of level.tracks); `low` asks for the sparse dressing.
  static std::vector<DressingItem> plan(const LevelData& level, const std::vector<std::vector<SegmentPath>>& runs, bool low);

  /// Places `plan`'s items under a "Dressing" object of `parent`, every copy
  /// of a kind with one shared mesh and material.
  static void build(engine::Scene& scene, engine::GameObject& parent, const std::vector<DressingItem>& items);
  /// One copy under `holder` (the "Dressing" object build() makes).
  static void addItem(engine::Scene& scene, engine::GameObject& holder, const DressingItem& item, DressingMaterials& materials);
};

}  // namespace scenes
