/*
 * Merges vertices in three passes tied together by `remap`, which gives each input vertex its
 * merged index: sum the vertices cell by cell, turn each sum into one mean vertex, then rewrite
 * the triangles through `remap`. Clusters are numbered as their cells are first met, so a
 * cluster's place in `sums` is also its output index.
 */
#include "desktop/MeshSimplifier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace desktop {

// Each index in `data` must be below the vertex count, since `remap` is read without a check.
MeshData MeshSimplifier::clustered(const MeshData& data, int cellsAcross) {
  if (data.vertices.empty() || cellsAcross < 1) return data;
  glm::vec3 lo = data.vertices.front().position, hi = lo;
  for (const MeshVertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // As many cells along each side, however thin: a post stays a post.
  const glm::vec3 cell = (hi - lo) / static_cast<float>(cellsAcross);
  const auto slot = [&](float offset, float size) {
    // The farthest vertex lands one past the last cell: over 1 m in 5 cells, 1.0 / 0.2 gives 5,
    // clamped to 4. A flat axis has size 0 and uses slot 0, avoiding a division by zero.
    return size > 0.0f ? std::clamp(static_cast<int>(std::floor(offset / size)), 0, cellsAcross - 1) : 0;
  };

  struct Sum {
    MeshVertex total;
    int count = 0;
  };
  std::map<std::tuple<int, int, int>, std::uint32_t> clusterOf;
  std::vector<Sum> sums;
  std::vector<std::uint32_t> remap(data.vertices.size());
  for (std::size_t i = 0; i < data.vertices.size(); ++i) {
    const MeshVertex& v = data.vertices[i];
    const glm::vec3 at = v.position - lo;
    const auto key = std::make_tuple(slot(at.x, cell.x), slot(at.y, cell.y), slot(at.z, cell.z));
    const auto [it, added] = clusterOf.try_emplace(key, static_cast<std::uint32_t>(sums.size()));
    // Zeroed explicitly, as MeshVertex's defaults (normal up, white, paint 1) would skew the
    // means.
    if (added) sums.push_back({MeshVertex{glm::vec3(0.0f), glm::vec3(0.0f), glm::vec2(0.0f), glm::vec3(0.0f), 0.0f}, 0});
    Sum& s = sums[it->second];
    s.total.position += v.position;
    s.total.normal += v.normal;
    s.total.uv += v.uv;
    s.total.color += v.color;
    s.total.paint += v.paint;
    ++s.count;
    remap[i] = it->second;
  }

  MeshData out;
  out.vertices.reserve(sums.size());
  for (const Sum& s : sums) {
    const float n = static_cast<float>(s.count);
    MeshVertex v;
    v.position = s.total.position / n;
    // Opposite faces meeting in a cell (a thin fin) can cancel out: keep them lit from above.
    const float length = glm::length(s.total.normal);
    v.normal = length > 1e-6f ? s.total.normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
    v.uv = s.total.uv / n;
    v.color = s.total.color / n;
    v.paint = s.total.paint / n;
    out.vertices.push_back(v);
  }
  std::set<std::array<std::uint32_t, 3>> kept;
  for (std::size_t t = 0; t + 2 < data.indices.size(); t += 3) {
    const std::uint32_t a = remap[data.indices[t]], b = remap[data.indices[t + 1]], c = remap[data.indices[t + 2]];
    if (a == b || b == c || a == c) continue;
    // The same corners in the same turn are the same face: drawn once.
    std::array<std::uint32_t, 3> key{a, b, c};
    // Rotating keeps the winding: (7, 2, 5) and (5, 7, 2) both become (2, 5, 7), while the reverse
    // face (7, 5, 2) becomes (2, 7, 5) and is kept.
    std::rotate(key.begin(), std::min_element(key.begin(), key.end()), key.end());
    if (!kept.insert(key).second) continue;
    out.indices.insert(out.indices.end(), {a, b, c});
  }
  return out;
}

}  // namespace desktop
