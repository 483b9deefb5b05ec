/*
 * Turns a level into a height field that is flat near the track and rises into themed hills
 * further out. The constructor scatters seed points over what the car can reach, marks them on a
 * grid and spreads distances outward from them, so a later query costs one interpolated lookup
 * instead of a search. heightAt() takes that distance from trackDistance(), subtracts the flat
 * margin and lets riseAt() shape the remainder with noise. After construction the grid is read but
 * not changed.
 */
#include "scenes/levels/TerrainShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "scenes/levels/RoadCentreline.h"

namespace scenes {
namespace {

// Mixes a grid point and a seed into repeatable bits. The arithmetic is unsigned so that overflow
// and negative coordinates wrap in a defined way.
std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps 24 bits because a float holds integers of that size exactly; dividing by the largest of
// them gives 0 to 1 with both ends included.
float lattice(int x, int y, std::uint32_t seed) { return static_cast<float>(hash2(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

/// Smooth value noise, 0..1, one cell per unit.
float valueNoise(float x, float y, std::uint32_t seed) {
  // Floor, not a plain cast, keeps cells continuous below zero: -0.3 falls in cell -1 with tx 0.7,
  // where a cast would give cell 0 and a negative fraction.
  const float fx = std::floor(x), fy = std::floor(y);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  // The eased weights have zero slope at both ends of a cell, so neighbouring cells meet without a
  // crease.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const float a = glm::mix(lattice(x0, y0, seed), lattice(x0 + 1, y0, seed), sx);
  const float b = glm::mix(lattice(x0, y0 + 1, seed), lattice(x0 + 1, y0 + 1, seed), sx);
  return glm::mix(a, b, sy);
}

// Sums octaves of halving strength and roughly doubling frequency, each with its own seed.
// Dividing by the summed strengths (0.9375 for four octaves) keeps the result in 0..1 whatever the
// count; `octaves` must be at least 1 or this divides zero by zero.
float fractal(float x, float y, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(x, y, seed + static_cast<std::uint32_t>(i));
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return sum / norm;
}

/// Sharp crests where the noise crosses its middle: mountain ridges.
float ridged(float x, float y, int octaves, std::uint32_t seed) {
  // Noise of 0.5 gives 1, the crest; noise of 0.25 gives 0.5, squared to 0.25. The squaring
  // narrows the crests and widens the valleys.
  const float r = 1.0f - std::abs(fractal(x, y, octaves, seed) * 2.0f - 1.0f);
  return r * r;
}

}  // namespace

TerrainShape::TerrainShape(const LevelData& level, LevelTheme theme, float groundY,
                           const std::vector<std::vector<SegmentPath>>* traced)
    : theme_(theme), groundY_(groundY) {
  // Everything the car can reach, as points on the ground plan.
  std::vector<glm::vec2> seeds;
  // Plan points hold world z in their y component, here and throughout the constructor.
  const auto add = [&](glm::vec3 p) { seeds.emplace_back(p.x, p.z); };
  const auto addBox = [&](const Placement& place, glm::vec3 size) {
    // Yaw alone turns the plan; a pitched or rolled piece's plan lies inside
    // the one its largest sides would make.
    const float hx = 0.5f * std::max(size.x, size.y), hz = 0.5f * std::max(size.z, size.y);
    const float yaw = glm::radians(place.rotation.y);
    const glm::vec2 right(std::cos(yaw), -std::sin(yaw)), ahead(std::sin(yaw), std::cos(yaw));
    const glm::vec2 centre(place.position.x, place.position.z);
    // Samples lie at most 5 m apart: a 12 m side gets 3 steps of 4 m. At least one step is taken,
    // so a side of zero size causes no division by zero below.
    const int nx = std::max(1, static_cast<int>(std::ceil(2 * hx / 5.0f)));
    const int nz = std::max(1, static_cast<int>(std::ceil(2 * hz / 5.0f)));
    for (int i = 0; i <= nx; ++i) {
      for (int k = 0; k <= nz; ++k) {
        const float u = -hx + 2 * hx * static_cast<float>(i) / static_cast<float>(nx);
        const float v = -hz + 2 * hz * static_cast<float>(k) / static_cast<float>(nz);
        seeds.push_back(centre + right * u + ahead * v);
      }
    }
  };
  for (const TrackPiece& p : level.pieces) {
    // Seeding a plane would hold the terrain flat over its whole footprint, so planes are left out
    // here; the ground plane still counts towards the extent below.
    if (p.shape != PieceShape::Plane) addBox(p.place, p.size);
  }
  const auto addRoad = [&](const std::vector<SegmentPath>& paths) {
    for (const SegmentPath& path : paths) {
      // Every fourth frame is dense enough for the grid. The end is added separately because the
      // stride can miss it, and because a gap has no frames but its far side must still be flat.
      for (std::size_t i = 0; i < path.frames.size(); i += 4) add(path.frames[i].position);
      add(path.end.position);
    }
  };
  // Paths handed in are used when there is one entry per run; otherwise the runs are traced
  // afresh. Just the count is compared, so the caller must pass paths that belong to this level.
  if (traced && traced->size() == level.tracks.size()) {
    for (const auto& paths : *traced) addRoad(paths);
  } else {
    for (const TrackRun& run : level.tracks) addRoad(RoadCentreline::trace(run));
  }
  for (std::size_t i = 0; i + 1 < level.drivingLine.size(); ++i) {
    const glm::vec3 a = level.drivingLine[i], b = level.drivingLine[i + 1];
    // Rounding down leaves points less than 8 m apart: a 10 m stretch gets 2 steps of 5 m, a 7 m
    // one a single step.
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 4.0f));
    for (int s = 0; s <= steps; ++s) add(glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps)));
  }
  for (const TaggedVolume& v : level.volumes) addBox(v.place, v.size);
  for (const Volume& v : level.checkpoints) addBox(v.place, v.size);
  // Takes the item's own position, so rows along a run need TrackPlacer::expand() first to be
  // counted where their items really stand.
  for (const SceneryItem& s : level.scenery) add(s.position);
  // The spawn and start points are added unconditionally, so there is at least one seed and the
  // bounds below become finite.
  add(level.spawnPoint.position);
  add(level.startPoint.position);

  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (glm::vec2 s : seeds) {
    lo = glm::min(lo, s);
    hi = glm::max(hi, s);
  }
  min_ = lo - kReach;
  max_ = hi + kReach;
  // A ground plane larger than the reach widens the extent, so that the terrain covers it too. Its
  // rotation is not considered.
  if (const TrackPiece* ground = groundPlane(level)) {
    const glm::vec2 c(ground->place.position.x, ground->place.position.z), h(ground->size.x / 2, ground->size.z / 2);
    min_ = glm::min(min_, c - h);
    max_ = glm::max(max_, c + h);
  }
  const glm::vec2 extent = max_ - min_;
  // Cells are 10 m until the longer side passes 3000 m, then grow to keep it at about 300 cells:
  // 4500 m gives 15 m cells. The extra column and row are there because n cells need n + 1 grid
  // points.
  cell_ = std::max(10.0f, std::max(extent.x, extent.y) / 300.0f);
  columns_ = static_cast<int>(std::ceil(extent.x / cell_)) + 1;
  rows_ = static_cast<int>(std::ceil(extent.y / cell_)) + 1;
  // Stands for "not reached yet". A quarter of the float range leaves headroom for adding steps to
  // it in the passes below.
  constexpr float kFar = std::numeric_limits<float>::max() / 4;
  distance_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), kFar);
  const auto at = [&](int i, int k) -> float& { return distance_[static_cast<std::size_t>(k) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i)]; };
  // A seed marks the grid points round it, so that a point between grid
  // points is never further from the grid's answer than a cell.
  for (glm::vec2 s : seeds) {
    const glm::vec2 g = (s - min_) / cell_;
    const int i0 = static_cast<int>(std::floor(g.x)), k0 = static_cast<int>(std::floor(g.y));
    for (int i = i0; i <= i0 + 1; ++i) {
      for (int k = k0; k <= k0 + 1; ++k) {
        if (i < 0 || k < 0 || i >= columns_ || k >= rows_) continue;
        at(i, k) = 0.0f;
      }
    }
  }
  // Two chamfer passes: every grid point learns its distance to the nearest
  // seed point, to within a few per cent.
  const float straight = cell_, diagonal = cell_ * std::sqrt(2.0f);
  // The first pass looks at neighbours to the left and in the previous row, the second at those
  // opposite. Each works in place and relies on its scan order, since the neighbours it reads must
  // already be updated. With 10 m cells, a point two columns and one row from a seed gets 10 +
  // 14.1 = 24.1 m, against a true 22.4 m.
  for (int k = 0; k < rows_; ++k) {
    for (int i = 0; i < columns_; ++i) {
      float& d = at(i, k);
      if (i > 0) d = std::min(d, at(i - 1, k) + straight);
      if (k > 0) {
        d = std::min(d, at(i, k - 1) + straight);
        if (i > 0) d = std::min(d, at(i - 1, k - 1) + diagonal);
        if (i + 1 < columns_) d = std::min(d, at(i + 1, k - 1) + diagonal);
      }
    }
  }
  for (int k = rows_ - 1; k >= 0; --k) {
    for (int i = columns_ - 1; i >= 0; --i) {
      float& d = at(i, k);
      if (i + 1 < columns_) d = std::min(d, at(i + 1, k) + straight);
      if (k + 1 < rows_) {
        d = std::min(d, at(i, k + 1) + straight);
        if (i + 1 < columns_) d = std::min(d, at(i + 1, k + 1) + diagonal);
        if (i > 0) d = std::min(d, at(i - 1, k + 1) + diagonal);
      }
    }
  }
}

float TerrainShape::trackDistance(float x, float z) const {
  // Positions outside the terrain are clamped and read the distance at its edge.
  const glm::vec2 g = glm::clamp((glm::vec2(x, z) - min_) / cell_, glm::vec2(0.0f),
                                 glm::vec2(static_cast<float>(columns_ - 1), static_cast<float>(rows_ - 1)));
  // Stops one short of the last column so that i1 stays in range: with 5 columns, g.x = 4 gives i0
  // = 3, i1 = 4 and tx = 1. A grid one column wide uses column 0 for both.
  const int i0 = std::min(static_cast<int>(g.x), columns_ - 2 < 0 ? 0 : columns_ - 2);
  const int k0 = std::min(static_cast<int>(g.y), rows_ - 2 < 0 ? 0 : rows_ - 2);
  const int i1 = std::min(i0 + 1, columns_ - 1), k1 = std::min(k0 + 1, rows_ - 1);
  const float tx = g.x - static_cast<float>(i0), tz = g.y - static_cast<float>(k0);
  const auto at = [&](int i, int k) { return distance_[static_cast<std::size_t>(k) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(i)]; };
  return glm::mix(glm::mix(at(i0, k0), at(i1, k0), tx), glm::mix(at(i0, k1), at(i1, k1), tx), tz);
}

// The distance given to riseAt() starts from zero at the edge of the flat. Each theme's rise is
// zero there too, so the hills begin without a step.
float TerrainShape::heightAt(float x, float z) const {
  const float d = trackDistance(x, z) - kFlatMargin;
  if (d <= 0.0f) return groundY_;
  return groundY_ + riseAt(x, z, d);
}

float TerrainShape::riseAt(float x, float z, float d) const {
  // `near` lifts the hills beside the track's flat; `far` the ranges that
  // stand on the horizon, well out where the camera only sees them hazy.
  const float near = glm::smoothstep(0.0f, 220.0f, d);
  const float far = glm::smoothstep(160.0f, 620.0f, d);
  const float hills = fractal(x / 170.0f, z / 170.0f, 4, 7);
  switch (theme_) {
    case LevelTheme::Meadow:
      return near * 16.0f * hills + far * 150.0f * ridged(x / 420.0f, z / 420.0f, 5, 11);
    case LevelTheme::Snow:
      return near * 22.0f * hills + far * 230.0f * ridged(x / 380.0f, z / 380.0f, 5, 13);
    case LevelTheme::Desert: {
      // Crescent dunes in rows across the wind, wandering with the noise.
      const float wave = 0.5f + 0.5f * std::sin((x * 0.8f + z * 0.6f) / 38.0f + hills * 7.0f);
      return near * 14.0f * wave * wave * (0.5f + hills) + far * 75.0f * fractal(x / 300.0f, z / 300.0f, 4, 17);
    }
    case LevelTheme::Coast:
      // Open water out to the far distance, then islands and a coast.
      return std::max(0.0f, far * (150.0f * ridged(x / 500.0f, z / 500.0f, 4, 19) - 30.0f));
    case LevelTheme::City:
      return 0.0f;  // the city is flat; its skyline makes the horizon
    case LevelTheme::Quarry: {
      // Benches cut in steps, as a quarry's walls are.
      const float raw = near * 24.0f * hills + far * 120.0f * fractal(x / 320.0f, z / 320.0f, 4, 23);
      const float step = 12.0f;
      const float lower = std::floor(raw / step) * step;
      const float t = glm::smoothstep(0.75f, 1.0f, (raw - lower) / step);
      return lower + t * step;
    }
    case LevelTheme::Moon: {
      float h = near * 10.0f * hills + far * 90.0f * fractal(x / 350.0f, z / 350.0f, 4, 29);
      // Craters: a bowl inside a raised rim, one to a 90 m cell where the
      // hash allows.
      const float cx = std::floor(x / 90.0f), cz = std::floor(z / 90.0f);
      const int ix = static_cast<int>(cx), iz = static_cast<int>(cz);
      if (lattice(ix, iz, 31) > 0.45f) {
        // Separate seeds make position and size independent. The centre keeps to the middle of its
        // cell, 0.3 to 0.7 along each side, and the radius runs from 14 to 36 m.
        const glm::vec2 centre((cx + 0.3f + 0.4f * lattice(ix, iz, 37)) * 90.0f, (cz + 0.3f + 0.4f * lattice(ix, iz, 41)) * 90.0f);
        const float radius = 14.0f + 22.0f * lattice(ix, iz, 43);
        const float r = glm::length(glm::vec2(x, z) - centre) / radius;
        // Both parts scale with the radius: a 20 m crater dips about 7 m at its centre and its rim
        // stands 3.6 m high, before `near` fades them towards the track.
        const float bowl = r < 1.0f ? (r * r - 1.0f) * 0.35f : 0.0f;
        const float rim = std::exp(-(r - 1.0f) * (r - 1.0f) * 10.0f) * 0.18f;
        h += near * radius * (bowl + rim);
      }
      // A bowl deeper than the hill it sits in is cut off level, so the terrain does not dip below
      // the ground plane.
      return std::max(h, 0.0f);
    }
  }
  return 0.0f;
}

}  // namespace scenes
