/*
 * Resolves what is described relative to a road into world positions. expand() traces the runs,
 * puts the segments' items into the checkpoint and volume lists, replaces scenery rows by single
 * items, and fills an empty driving line from the first run. It appends to the level's lists, so a
 * second call on the same level would add the volumes again. The returned paths refer to the
 * segments in `level.tracks`, which must stay in place while they are used.
 */
#include "scenes/levels/TrackPlacer.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "scenes/levels/RoadCentreline.h"

namespace scenes {
namespace {

constexpr float kLineEvery = 8;  ///< metres between driving-line points

void placeItems(LevelData& level, const SegmentPath& path) {
  for (const SegmentItem& item : path.segment->items) {
    const RoadFrame f = RoadCentreline::at(path, item.at);
    Placement p;
    const float heading = glm::radians(f.heading);
    const glm::vec3 ahead(std::sin(heading), 0.0f, std::cos(heading));
    p.position = f.position + f.right() * item.offset + f.up() * item.height + ahead * item.ahead;
    // The volume follows the road's heading and grade but not its bank, although its position is
    // offset along the banked axes.
    p.rotation = {-f.climb, f.heading, 0};
    const glm::vec3 size = item.size.x > 0 ? item.size : TrackPlacer::defaultSize(item.tag, path.width);
    if (item.tag == "checkpoint") {
      level.checkpoints.push_back({p, size});
    } else {
      TaggedVolume v;
      v.tag = item.tag;
      v.place = p;
      v.size = size;
      level.volumes.push_back(v);
    }
  }
}

void placeRow(std::vector<SceneryItem>& out, const SceneryItem& row, const TrackRun& run,
              const std::vector<SegmentPath>& paths) {
  // The first item stands half a spacing in, and `next` carries over from piece to piece. Items
  // sit on frames, so the spacing is a minimum: with `every` at 25, a frame at 13 m takes the
  // first and the next waits for 38 m.
  float next = row.every * 0.5f;
  for (const SegmentPath& path : paths) {
    for (const RoadFrame& f : path.frames) {
      if (f.distance < next) continue;
      next = f.distance + row.every;
      for (float side : {-1.0f, 1.0f}) {
        if ((side < 0 && !row.left) || (side > 0 && !row.right)) continue;
        glm::vec3 level = f.right();
        level.y = 0;
        // Where the road's right points straight up or down there is no sideways direction, and
        // normalising would divide by zero.
        if (glm::length(level) < 1e-3f) continue;
        level = glm::normalize(level);
        SceneryItem item = row;
        item.along = -1;
        item.position = f.position + level * side * (path.width / 2 + row.offset);
        if (row.kind == SceneryKind::Cloud) {
          // Clouds drift by above the road, whatever its height.
          item.position.y = f.position.y + 14.0f;
        } else if (f.position.y - run.groundY > 2.5f) {
          // A raised road has its scenery on the ground below.
          item.position.y = run.groundY;
        }
        const glm::vec3 toRoad = -level * side;
        // Turns the item to face the road; a road lying towards +x gives 90 degrees.
        item.yaw = glm::degrees(std::atan2(toRoad.x, toRoad.z));
        out.push_back(item);
      }
    }
  }
}

}  // namespace

glm::vec3 TrackPlacer::defaultSize(const std::string& tag, float width) {
  if (tag == "NosPickUp") return {2, 2, 2};
  if (tag == "TimePick") return {3, 3, 3};
  if (tag == "Gravity") return {width * 3, 40, 60};
  if (tag == "LevelFail") return {width * 4, 6, 6};
  if (tag == "checkpoint") return {width + 8, 5, 2};
  // Deep and wide: the finish line's skid may carry the car sideways into it.
  if (tag == "Levelcomplete") return {width + 12, 8, 8};
  return {width + 4, 6, 2};  // gates across the road: finish, stunt, colour, door, tutorial
}

std::vector<std::vector<SegmentPath>> TrackPlacer::expand(LevelData& level) {
  std::vector<SceneryItem> scenery;
  std::vector<std::vector<SegmentPath>> traced;
  for (const TrackRun& run : level.tracks) traced.push_back(RoadCentreline::trace(run));
  for (const auto& paths : traced) {
    for (const SegmentPath& path : paths) placeItems(level, path);
  }
  // Results go into a separate list because placeRow() reads its row from `level.scenery` while
  // adding items. A row naming a run that does not exist is dropped.
  for (const SceneryItem& item : level.scenery) {
    if (item.along < 0) {
      scenery.push_back(item);
    } else if (static_cast<std::size_t>(item.along) < level.tracks.size()) {
      placeRow(scenery, item, level.tracks[static_cast<std::size_t>(item.along)], traced[static_cast<std::size_t>(item.along)]);
    }
  }
  level.scenery = std::move(scenery);
  if (level.drivingLine.empty() && !traced.empty()) {
    float next = 0;
    for (const SegmentPath& path : traced.front()) {
      for (const RoadFrame& f : path.frames) {
        // The last frame of a piece is kept even when it comes too soon, so the line passes
        // through the end of each piece that has frames.
        if (f.distance < next && &f != &path.frames.back()) continue;
        next = f.distance + kLineEvery;
        level.drivingLine.push_back(f.position);
      }
    }
  }
  return traced;
}

}  // namespace scenes
