#include "scenes/levels/RoadsideDressing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/MeshRenderer.h"
#include "scenes/levels/LevelTheme.h"
#include "scenes/levels/SurfaceMaterial.h"

namespace scenes {
namespace {

/// A round patch of ground kept clear: a road's width at one sample, the
/// driving line, a scenery item, a copy already placed.
struct Disc {
  glm::vec2 centre;
  float radius;
};

/// Discs by the square cells they overlap, so a candidate is checked against
/// its neighbours only, not the whole level. The level's own discs (its
/// roads, driving line and scenery, tens of thousands on a long level) are
/// laid out once in one array by cell; the copies placed after them go into
/// a map, cell by cell.
class ClearanceGrid {
public:
  static constexpr float kCell = 16;
  /// Cells of the array at most (a level some 30 km across); beyond, the map.
  static constexpr std::uint64_t kMaxCells = 4'000'000;

  /// Before seal(): one of the level's own discs.
  void addFixed(Disc d) { fixed_.push_back(d); }

  /// Files the level's own discs by cell.
  void seal() {
    if (fixed_.empty()) return;
    std::pair<int, int> lo{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
    std::pair<int, int> hi{std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
    for (const Disc& d : fixed_) {
      const auto [x0, z0] = cell(d.centre - glm::vec2(d.radius));
      const auto [x1, z1] = cell(d.centre + glm::vec2(d.radius));
      lo = {std::min(lo.first, x0), std::min(lo.second, z0)};
      hi = {std::max(hi.first, x1), std::max(hi.second, z1)};
    }
    const auto columns = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi.first) - lo.first + 1);
    const auto rows = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi.second) - lo.second + 1);
    if (columns * rows > kMaxCells) {
      // Things strewn far apart: a cell of the map for each one covered.
      for (const Disc& d : fixed_) add(d);
      fixed_.clear();
      return;
    }
    origin_ = lo;
    columns_ = static_cast<std::size_t>(columns);
    rows_ = static_cast<std::size_t>(rows);
    start_.assign(columns_ * rows_ + 1, 0);
    // Count a cell's discs, then place them: one array, no list per cell.
    const auto each = [&](const Disc& d, auto&& fn) {
      const auto [x0, z0] = cell(d.centre - glm::vec2(d.radius));
      const auto [x1, z1] = cell(d.centre + glm::vec2(d.radius));
      for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) fn(slot(x, z));
      }
    };
    for (const Disc& d : fixed_) each(d, [&](std::size_t at) { ++start_[at + 1]; });
    for (std::size_t i = 1; i < start_.size(); ++i) start_[i] += start_[i - 1];
    filed_.resize(start_.back());
    std::vector<std::size_t> next(start_.begin(), start_.end() - 1);
    for (const Disc& d : fixed_) each(d, [&](std::size_t at) { filed_[next[at]++] = d; });
    fixed_.clear();
  }

  /// After seal(): a copy placed.
  void add(Disc d) {
    const auto [x0, z0] = cell(d.centre - glm::vec2(d.radius));
    const auto [x1, z1] = cell(d.centre + glm::vec2(d.radius));
    for (int x = x0; x <= x1; ++x) {
      for (int z = z0; z <= z1; ++z) cells_[key(x, z)].push_back(d);
    }
  }

  /// Whether a disc of `radius` at `at` touches none of the discs.
  bool clear(glm::vec2 at, float radius) const {
    const auto [x, z] = cell(at);
    const auto touches = [&](const Disc& d) {
      const float reach = d.radius + radius;
      const glm::vec2 delta = at - d.centre;
      return glm::dot(delta, delta) < reach * reach;
    };
    if (x >= origin_.first && z >= origin_.second && static_cast<std::size_t>(x - origin_.first) < columns_ &&
        static_cast<std::size_t>(z - origin_.second) < rows_) {
      const std::size_t at0 = slot(x, z);
      for (std::size_t i = start_[at0]; i < start_[at0 + 1]; ++i) {
        if (touches(filed_[i])) return false;
      }
    }
    const auto found = cells_.find(key(x, z));
    if (found == cells_.end()) return true;
    return std::none_of(found->second.begin(), found->second.end(), touches);
  }

private:
  static std::pair<int, int> cell(glm::vec2 p) {
    return {static_cast<int>(std::floor(p.x / kCell)), static_cast<int>(std::floor(p.y / kCell))};
  }
  static std::int64_t key(int x, int z) { return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z); }
  std::size_t slot(int x, int z) const {
    return static_cast<std::size_t>(z - origin_.second) * columns_ + static_cast<std::size_t>(x - origin_.first);
  }

  // A disc of radius r can reach past the cell of its query point only by
  // its own radius: each disc is filed under every cell its square covers.
  std::vector<Disc> fixed_;
  std::pair<int, int> origin_{0, 0};
  std::size_t columns_ = 0, rows_ = 0;
  std::vector<std::size_t> start_;  ///< where each cell's discs begin in filed_
  std::vector<Disc> filed_;
  std::unordered_map<std::int64_t, std::vector<Disc>> cells_;
};

/// A box on the ground plan (another piece), turned by yaw, to keep clear of.
struct Footprint {
  glm::vec2 centre, half;
  float yaw;
  bool contains(glm::vec2 p, float margin) const {
    const float a = glm::radians(yaw);
    const glm::vec2 d = p - centre;
    const float x = d.x * std::cos(a) - d.y * std::sin(a), z = d.x * std::sin(a) + d.y * std::cos(a);
    return std::abs(x) < half.x + margin && std::abs(z) < half.y + margin;
  }
};

struct Weighted {
  DressingKind kind;
  int weight;
};

/// What grows near the road (small things the eye catches at speed) and
/// farther out (trees and big stones that frame the view), by theme.
struct ThemePlanting {
  std::vector<Weighted> near, far;
};

ThemePlanting planting(LevelTheme theme) {
  using K = DressingKind;
  switch (theme) {
    case LevelTheme::Meadow:
      return {{{K::Bush, 3}, {K::GrassTuft, 4}, {K::Boulder, 1}}, {{K::BroadTree, 4}, {K::Pine, 3}, {K::Bush, 1}}};
    case LevelTheme::Desert:
      return {{{K::DryBush, 4}, {K::Cactus, 2}, {K::SandBoulder, 1}}, {{K::Cactus, 3}, {K::SandBoulder, 2}, {K::DryBush, 1}}};
    case LevelTheme::Snow: return {{{K::Boulder, 1}, {K::SnowPine, 2}}, {{K::SnowPine, 6}, {K::Boulder, 1}}};
    case LevelTheme::City: return {{{K::StreetLamp, 3}, {K::Bush, 2}}, {{K::BroadTree, 2}, {K::Bush, 1}}};
    case LevelTheme::Quarry:
      return {{{K::Boulder, 3}, {K::DryBush, 2}}, {{K::Boulder, 2}, {K::SandBoulder, 2}, {K::Pine, 1}}};
    case LevelTheme::Moon: return {{{K::Boulder, 2}}, {{K::Boulder, 2}, {K::SandBoulder, 1}}};
    case LevelTheme::Coast: return {};
  }
  return {};
}

DressingKind pick(const std::vector<Weighted>& list, std::mt19937& random) {
  int total = 0;
  for (const Weighted& w : list) total += w.weight;
  int roll = std::uniform_int_distribution<int>(0, total - 1)(random);
  for (const Weighted& w : list) {
    if (roll < w.weight) return w.kind;
    roll -= w.weight;
  }
  return list.back().kind;
}

float sceneryRadius(const SceneryItem& item) {
  switch (item.kind) {
    case SceneryKind::Building: return 11.0f * item.scale;
    case SceneryKind::CrowdStand: return 9.0f * item.scale;
    case SceneryKind::Billboard: return 5.0f * item.scale;
    case SceneryKind::Tree:
    case SceneryKind::Pine:
    case SceneryKind::Rock: return 2.5f * item.scale;
    default: return 1.5f * item.scale;
  }
}

bool hasWall(const TrackRun& run, SegmentKind kind) {
  return run.barriers || kind == SegmentKind::Bridge || kind == SegmentKind::Tunnel;
}

/// Everything that must stay clear: roads, the driving line, scenery.
ClearanceGrid keepClear(const LevelData& level, const std::vector<std::vector<SegmentPath>>& runs) {
  ClearanceGrid grid;
  for (std::size_t r = 0; r < runs.size() && r < level.tracks.size(); ++r) {
    for (const SegmentPath& path : runs[r]) {
      const float wall = hasWall(level.tracks[r], path.segment->kind) ? 1.5f : 0.0f;
      const float radius = path.width / 2 + wall + RoadsideDressing::kRoadClearance;
      for (const RoadFrame& f : path.frames) grid.addFixed({{f.position.x, f.position.z}, radius});
    }
  }
  const auto& line = level.drivingLine;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z);
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 3.0f)));
    for (int s = 0; s <= steps; ++s) grid.addFixed({glm::mix(a, b, static_cast<float>(s) / static_cast<float>(steps)), RoadsideDressing::kLineClearance});
  }
  for (const SceneryItem& item : level.scenery) {
    if (item.kind == SceneryKind::Water || item.kind == SceneryKind::Cloud) continue;
    grid.addFixed({{item.position.x, item.position.z}, sceneryRadius(item)});
  }
  return grid;
}

std::vector<Footprint> otherPieces(const LevelData& level, std::size_t groundPiece) {
  std::vector<Footprint> out;
  for (std::size_t i = 0; i < level.pieces.size(); ++i) {
    if (i == groundPiece) continue;
    const TrackPiece& p = level.pieces[i];
    // A pitched or rolled piece reaches farther over the ground than its
    // turned box: take its longest side both ways.
    const bool flat = std::abs(p.place.rotation.x) < 0.5f && std::abs(p.place.rotation.z) < 0.5f;
    const float longest = std::max({p.size.x, p.size.y, p.size.z});
    const glm::vec2 half = flat ? glm::vec2(p.size.x, p.size.z) / 2.0f : glm::vec2(longest / 2);
    out.push_back({{p.place.position.x, p.place.position.z}, half, p.place.rotation.y});
  }
  return out;
}

/// The water a level's scenery lays out, which nothing is planted on.
std::vector<Footprint> watersOf(const LevelData& level) {
  std::vector<Footprint> out;
  for (const SceneryItem& item : level.scenery) {
    if (item.kind == SceneryKind::Water) out.push_back({{item.position.x, item.position.z}, glm::vec2(100.0f * item.scale), item.yaw});
  }
  return out;
}

/// A sign before each jump of a run: on the right, 30 m before the lip,
/// facing the oncoming car, its posts against the side of the road's slab
/// (past its wall) so that it reads as mounted on the road, raised or not.
void addJumpSigns(const LevelData& level, const std::vector<std::vector<SegmentPath>>& runs, std::vector<DressingItem>& out) {
  constexpr float kAhead = 30;
  for (std::size_t r = 0; r < runs.size() && r < level.tracks.size(); ++r) {
    const TrackRun& run = level.tracks[r];
    float lastSign = -1e9f;
    for (std::size_t i = 0; i < runs[r].size(); ++i) {
      const SegmentKind kind = runs[r][i].segment->kind;
      if (kind != SegmentKind::Kicker && kind != SegmentKind::MegaRamp && kind != SegmentKind::Gap) continue;
      // Where the jump begins: a gap at the end of the piece before it.
      float lip = 0;
      if (!runs[r][i].frames.empty()) {
        lip = runs[r][i].frames.front().distance;
      } else if (i > 0 && !runs[r][i - 1].frames.empty()) {
        lip = runs[r][i - 1].frames.back().distance;
      } else {
        continue;
      }
      if (lip - lastSign < 60) continue;  // the kicker's sign already warns of its gap
      // The sample kAhead metres before the lip, on the pieces before it.
      const RoadFrame* at = nullptr;
      const SegmentPath* on = nullptr;
      for (std::size_t j = 0; j < i; ++j) {
        for (const RoadFrame& f : runs[r][j].frames) {
          if (f.distance <= lip - kAhead) {
            at = &f;
            on = &runs[r][j];
          }
        }
      }
      if (!at) continue;
      lastSign = lip;
      const float wall = hasWall(run, on->segment->kind) ? 0.45f : 0.0f;
      glm::vec3 foot = at->position + at->right() * (on->width / 2 + wall + 1.3f);
      foot.y = at->position.y - run.thickness;
      out.push_back({DressingKind::JumpSign, foot, at->heading, 1.0f});
    }
  }
}

}  // namespace

std::vector<DressingItem> RoadsideDressing::plan(const LevelData& level, const std::vector<std::vector<SegmentPath>>& runs,
                                                 bool low) {
  std::vector<DressingItem> out;
  addJumpSigns(level, runs, out);
  const auto ground = groundOf(level);
  if (!ground || level.drivingLine.size() < 2) return out;
  const ThemePlanting plants = planting(ground->theme);
  if (plants.near.empty() && plants.far.empty()) return out;

  ClearanceGrid grid = keepClear(level, runs);
  for (const DressingItem& sign : out) grid.addFixed({{sign.position.x, sign.position.z}, DressingLooks::footprint(sign.kind)});
  grid.seal();
  const std::vector<Footprint> pieces = otherPieces(level, ground->piece);
  // Looked up once: a long road's rows of scenery would be walked again
  // for every candidate.
  const std::vector<Footprint> waters = watersOf(level);
  // The same level is dressed the same way on every run.
  std::mt19937 random(static_cast<std::uint32_t>(level.mode * 1000 + level.number));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);

  auto tryPlace = [&](DressingKind kind, glm::vec2 at, float scale) {
    const float radius = DressingLooks::footprint(kind) * scale;
    if (!ground->contains(at, radius + 1.0f)) return;
    if (!grid.clear(at, radius)) return;
    for (const Footprint& p : pieces) {
      if (p.contains(at, radius + kRoadClearance)) return;
    }
    for (const Footprint& water : waters) {
      if (water.contains(at, 2.0f)) return;
    }
    grid.add({at, radius});
    out.push_back({kind, {at.x, ground->centre.y, at.y}, unit(random) * 360.0f, scale});
  };

  // Walk the driving line; at each stop plant one thing near each side and,
  // at high quality, at every other stop one farther out.
  const float step = low ? 26.0f : 12.0f;
  const auto& line = level.drivingLine;
  float walked = 0, nextStop = 0;  // metres along the line
  int stops = 0;
  for (std::size_t i = 0; i + 1 < line.size(); ++i) {
    const glm::vec2 a(line[i].x, line[i].z), b(line[i + 1].x, line[i + 1].z);
    const float length = glm::length(b - a);
    if (length < 1e-3f) continue;
    const float from = nextStop - walked;
    walked += length;
    const glm::vec2 forward = (b - a) / length, right(forward.y, -forward.x);
    for (float d = from; d < length; d += step) {
      nextStop += step;
      // The big things farther out stand at every other stop.
      const bool farStop = (++stops % 2) == 0;
      const glm::vec2 p = a + forward * d;
      for (float side : {-1.0f, 1.0f}) {
        if (!plants.near.empty()) {
          const DressingKind kind = pick(plants.near, random);
          const float across = kind == DressingKind::StreetLamp ? 12.0f : 11.0f + unit(random) * 12.0f;
          tryPlace(kind, p + right * side * across + forward * (unit(random) - 0.5f) * step, 0.8f + unit(random) * 0.5f);
        }
        if (!low && farStop && !plants.far.empty()) {
          const DressingKind kind = pick(plants.far, random);
          tryPlace(kind, p + right * side * (24.0f + unit(random) * 50.0f) + forward * (unit(random) - 0.5f) * step,
                   0.8f + unit(random) * 0.6f);
        }
      }
    }
  }
  return out;
}

void RoadsideDressing::build(engine::Scene& scene, engine::GameObject& parent, const std::vector<DressingItem>& items) {
  if (items.empty()) return;
  engine::GameObject& holder = scene.createObject("Dressing", parent);
  // One material a kind, shared by every copy, so a kind draws as one
  // instanced draw; the colours are in the vertices.
  DressingMaterials materials;
  for (const DressingItem& item : items) addItem(scene, holder, item, materials);
}

void RoadsideDressing::addItem(engine::Scene& scene, engine::GameObject& holder, const DressingItem& item, DressingMaterials& materials) {
  auto& material = materials.at(static_cast<std::size_t>(item.kind));
  if (!material) material = plainMaterial("Dressing", engine::Color::white());
  engine::GameObject& go = scene.createObject("Dressing", holder);
  go.transform().setPosition(item.position);
  go.transform().setEulerAngles({0, item.yaw, 0});
  go.transform().setLocalScale(glm::vec3(item.scale));
  auto& r = go.addComponent<engine::MeshRenderer>();
  r.mesh = engine::Mesh(DressingLooks::geometry(item.kind));
  r.material = material;
  r.castShadows = DressingLooks::castsShadows(item.kind);
}

}  // namespace scenes
