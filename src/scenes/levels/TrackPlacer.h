#pragma once
// Turns what a level's track runs carry into plain level data: pickups,
// zones and checkpoints placed on a piece become volumes at their spot on the
// road, rows of scenery along a run become single items, and a level without
// its own driving line gets the first run's centre line.

#include <vector>

#include "scenes/levels/LevelData.h"
#include "scenes/levels/RoadCentreline.h"

namespace scenes {

class TrackPlacer {
public:
  /// Returns each run's traced centre line, which points into
  /// `level.tracks`, for checks that need the road's course too.
  static std::vector<std::vector<SegmentPath>> expand(LevelData& level);
  /// The usual size of a volume of `tag` across a road `width` wide.
  static glm::vec3 defaultSize(const std::string& tag, float width);
};

}  // namespace scenes
