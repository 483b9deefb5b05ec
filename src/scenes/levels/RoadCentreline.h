#pragma once
// The centre line of a track run, sampled about every metre: where each
// piece's road surface lies, which way it heads, how steeply it climbs and
// how far it banks. The road's mesh, its supports, the things placed on it
// and the driving line of automated runs are all read from these samples,
// so they agree with each other exactly.

#include <vector>

#include <glm/vec3.hpp>

#include "scenes/levels/TrackLayout.h"

namespace scenes {

struct RoadFrame {
  glm::vec3 position{0.0f};  ///< centre of the road's surface, world metres
  float heading = 0;         ///< degrees about +y; 0 heads along +z, 90 along +x
  float climb = 0;           ///< degrees above the horizontal
  float bank = 0;            ///< degrees; positive lowers the right edge
  float distance = 0;        ///< metres along the road from the run's start

  glm::vec3 forward() const;
  glm::vec3 right() const;  ///< across the surface, banked
  glm::vec3 up() const;     ///< out of the surface
};

struct SegmentPath {
  const TrackSegment* segment = nullptr;
  float width = 12;
  std::vector<RoadFrame> frames;  ///< at least two, except for a gap (none)
  RoadFrame end;                  ///< where the next piece starts
};

class RoadCentreline {
public:
  /// Every segment's samples, in order. Lengths, radii and angles are
  /// expected validated (positive lengths and radii).
  static std::vector<SegmentPath> trace(const TrackRun& run);

  /// The frame a fraction `at` (0..1) along a segment's samples.
  static RoadFrame at(const SegmentPath& path, float at);
};

}  // namespace scenes
