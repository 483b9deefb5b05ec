#pragma once
// A road described the way a level author thinks of it: a start and a chain
// of pieces ("straight 40 m, curve radius 40 90 degrees banked 10, kicker,
// gap 30 m, landing ramp"), each beginning exactly where the one before it
// ends, so neighbours join without a step. Units: metres and degrees.

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>


namespace scenes {

enum class SegmentKind {
  Straight,     ///< keeps its heading and grade
  Curve,        ///< turns by `angle` (positive: right) on `radius`, banked into the turn
  Ramp,         ///< climbs `rise` (negative: drops) over `length`, eased to level at both ends
  Kicker,       ///< a short launch: the grade bends up to `angle` over `length`
  MegaRamp,     ///< drops `rise` over `length`: rounded lip, steep run, a long run-out to level
  LandingRamp,  ///< comes down `rise` over `length` from a gap, easing out to level
  QuarterPipe,  ///< a quarter circle of `radius` up to vertical
  Platform,     ///< level and wide (`width`), on pillars to the ground
  Bridge,       ///< level, railed, on pillars
  Tunnel,       ///< level, under an arch
  Gap,          ///< no road: `length` ahead, `rise` up (negative: down), level after it
};

/// Something placed on a segment, at a fraction of its length.
struct SegmentItem {
  std::string tag;     ///< a trigger tag, or "checkpoint"
  float at = 0.5f;     ///< 0 start .. 1 end of the segment
  float offset = 0;    ///< metres to the right of the centre line
  float ahead = 0;     ///< metres on along the heading, level (out over a gap)
  float height = 1.5f; ///< metres above the road
  glm::vec3 size{0};   ///< 0: the usual size for the tag
};

struct TrackSegment {
  SegmentKind kind = SegmentKind::Straight;
  float length = 20;  ///< metres along the ground (curves: from radius and angle)
  float radius = 40;
  float angle = 0;    ///< curve: turn; kicker: the grade at the lip
  float bank = 0;     ///< curve: the tilt at the middle of the turn
  float rise = 0;     ///< ramp, mega ramp, landing ramp, gap
  float width = 0;    ///< 0: the run's width
  /// Walls of this piece; unset: the run's `barriers`. An open start lets a
  /// car leave the road before the walled part, as a fall volume expects.
  std::optional<bool> barriers;
  std::vector<SegmentItem> items;
};

struct TrackRun {
  glm::vec3 start{0.0f};  ///< centre of the road's surface where it begins
  float heading = 0;      ///< degrees about +y; the road starts level
  float width = 12;
  float thickness = 0.8f;
  bool barriers = false;  ///< low walls along both edges of every piece
  glm::vec4 color{0.24f, 0.24f, 0.26f, 1.0f};
  std::string texture = "asphalt";
  float groundY = 0;      ///< where supports stand
  std::vector<TrackSegment> segments;
};

enum class SceneryKind { Tree, Pine, Rock, Cone, TyreStack, Barrel, Flag, CrowdStand, Billboard, Building, Water, Cloud };

struct SceneryItem {
  SceneryKind kind = SceneryKind::Tree;
  glm::vec3 position{0.0f};  ///< where it stands on the ground
  float yaw = 0;             ///< degrees about +y
  float scale = 1;
  glm::vec4 color{0};  ///< 0: the kind's own colours
  /// Placed in a row along a track instead of at `position`: the run's index,
  /// metres between items, metres out from the road's edge, and the sides.
  int along = -1;
  float every = 25;
  float offset = 6;
  bool left = true, right = true;
};

}  // namespace scenes
