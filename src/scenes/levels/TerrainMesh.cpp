#include "scenes/levels/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace scenes {
namespace {

using Vertex = engine::MeshGeometry::Vertex;

/// Metres of ground one repeat of the ground's texture covers.
constexpr float kTextureMetres = 4.0f;

struct Palette {
  glm::vec3 rock;   ///< steep slopes
  glm::vec3 cap;    ///< high ground
  float capFrom;    ///< metres above the ground plane where the cap starts
  bool capPainted;  ///< the cap shows the ground's own texture (snow on snow)
  /// Patches in the flat ground tinted by this (dry grass in a meadow,
  /// packed sand in the dunes), so it does not read as one repeated tile;
  /// a patchiness of 0 leaves the ground as it is. A tint, not a second
  /// texture: it costs a pixel nothing.
  glm::vec3 patch;
  float patchiness;
};

Palette paletteOf(LevelTheme theme) {
  switch (theme) {
    case LevelTheme::Meadow: return {{0.43f, 0.41f, 0.38f}, {0.93f, 0.95f, 0.98f}, 105.0f, false, {1.18f, 1.06f, 0.62f}, 0.6f};
    case LevelTheme::Snow: return {{0.36f, 0.37f, 0.41f}, {1.0f, 1.0f, 1.0f}, 0.0f, true, {0.90f, 0.94f, 1.0f}, 0.6f};
    case LevelTheme::Desert: return {{0.70f, 0.46f, 0.30f}, {0.78f, 0.55f, 0.36f}, 40.0f, false, {0.86f, 0.80f, 0.74f}, 0.6f};
    // Land over the sea: a sand shore, then green; the sea has no patches.
    case LevelTheme::Coast: return {{0.42f, 0.40f, 0.36f}, {0.30f, 0.45f, 0.24f}, 8.0f, false, {1, 1, 1}, 0.0f};
    case LevelTheme::City: return {{0.35f, 0.35f, 0.37f}, {0.35f, 0.35f, 0.37f}, 1e9f, false, {1, 1, 1}, 0.0f};
    case LevelTheme::Quarry: return {{0.62f, 0.52f, 0.42f}, {0.50f, 0.44f, 0.36f}, 60.0f, false, {0.82f, 0.78f, 0.74f}, 0.6f};
    case LevelTheme::Moon: return {{0.40f, 0.40f, 0.42f}, {0.55f, 0.55f, 0.57f}, 50.0f, false, {0.82f, 0.82f, 0.86f}, 0.6f};
  }
  return {{0.4f, 0.4f, 0.4f}, {0.9f, 0.9f, 0.9f}, 100.0f, false, {1, 1, 1}, 0.0f};
}

std::uint32_t hash2(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
float random01(int x, int y, std::uint32_t seed) { return static_cast<float>(hash2(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

/// A quad as two triangles wound to face along `normal`.
void addQuad(engine::MeshGeometry& g, const glm::vec3 (&corners)[4], glm::vec3 normal, glm::vec3 bottomColour,
             glm::vec3 topColour, float bottomY) {
  const auto first = static_cast<std::uint32_t>(g.vertices.size());
  for (const glm::vec3& c : corners) {
    Vertex v;
    v.position = c;
    v.normal = normal;
    v.uv = glm::vec2(c.x + c.z, c.y) / kTextureMetres;
    v.color = c.y > bottomY + 0.01f ? topColour : bottomColour;
    v.paint = 0.0f;
    g.vertices.push_back(v);
  }
  const glm::vec3 faces = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
  if (glm::dot(faces, normal) >= 0) {
    g.indices.insert(g.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  } else {
    g.indices.insert(g.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
}

/// A tower: four walls darker at their foot, and a roof.
void addTower(engine::MeshGeometry& g, glm::vec2 centre, glm::vec2 half, float baseY, float height, glm::vec3 colour) {
  const float top = baseY + height;
  const glm::vec3 foot = colour * 0.55f;
  const float x0 = centre.x - half.x, x1 = centre.x + half.x, z0 = centre.y - half.y, z1 = centre.y + half.y;
  addQuad(g, {{x0, baseY, z0}, {x1, baseY, z0}, {x1, top, z0}, {x0, top, z0}}, {0, 0, -1}, foot, colour, baseY);
  addQuad(g, {{x1, baseY, z1}, {x0, baseY, z1}, {x0, top, z1}, {x1, top, z1}}, {0, 0, 1}, foot, colour, baseY);
  addQuad(g, {{x0, baseY, z1}, {x0, baseY, z0}, {x0, top, z0}, {x0, top, z1}}, {-1, 0, 0}, foot, colour * 0.9f, baseY);
  addQuad(g, {{x1, baseY, z0}, {x1, baseY, z1}, {x1, top, z1}, {x1, top, z0}}, {1, 0, 0}, foot, colour * 0.9f, baseY);
  const glm::vec3 roof = colour * 1.15f;
  addQuad(g, {{x0, top, z0}, {x0, top, z1}, {x1, top, z1}, {x1, top, z0}}, {0, 1, 0}, roof, roof, top - 1.0f);
}

}  // namespace

std::vector<TerrainMesh::Tile> TerrainMesh::build(const TerrainShape& shape, int tiles, int cells) {
  tiles = std::max(1, tiles);
  cells = std::max(tiles, cells - cells % tiles);
  const int perTile = cells / tiles;
  const glm::vec2 lo = shape.minCorner(), hi = shape.maxCorner();
  // Square cells over the larger side keep the slopes' shading even.
  const float side = std::max(hi.x - lo.x, hi.y - lo.y);
  const float cell = side / static_cast<float>(cells);
  const glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 origin = centre - glm::vec2(side * 0.5f);
  const Palette palette = paletteOf(shape.theme());
  const float groundY = shape.groundY();

  // Heights on the grid's points, once: tiles share their edges.
  const int points = cells + 1;
  std::vector<float> height(static_cast<std::size_t>(points) * static_cast<std::size_t>(points));
  const auto h = [&](int i, int k) -> float& {
    return height[static_cast<std::size_t>(std::clamp(k, 0, cells)) * static_cast<std::size_t>(points) +
                  static_cast<std::size_t>(std::clamp(i, 0, cells))];
  };
  for (int k = 0; k < points; ++k) {
    for (int i = 0; i < points; ++i) {
      h(i, k) = shape.heightAt(origin.x + cell * static_cast<float>(i), origin.y + cell * static_cast<float>(k));
    }
  }

  std::vector<std::shared_ptr<engine::MeshGeometry>> out;
  for (int tk = 0; tk < tiles; ++tk) {
    for (int ti = 0; ti < tiles; ++ti) {
      auto g = std::make_shared<engine::MeshGeometry>();
      const int i0 = ti * perTile, k0 = tk * perTile;
      for (int k = k0; k <= k0 + perTile; ++k) {
        for (int i = i0; i <= i0 + perTile; ++i) {
          Vertex v;
          const float y = h(i, k);
          v.position = {origin.x + cell * static_cast<float>(i), y, origin.y + cell * static_cast<float>(k)};
          v.normal = glm::normalize(glm::vec3(h(i - 1, k) - h(i + 1, k), 2.0f * cell, h(i, k - 1) - h(i, k + 1)));
          v.uv = glm::vec2(v.position.x, v.position.z) / kTextureMetres;
          // Ambient occlusion of the ground: a point below its neighbours'
          // mean lies in a hollow or at a slope's foot, and sees less sky.
          const float around = 0.25f * (h(i - 2, k) + h(i + 2, k) + h(i, k - 2) + h(i, k + 2));
          const float occlusion = glm::clamp(1.0f - (around - y) / (cell * 1.5f), 0.6f, 1.0f);
          const float rise = y - groundY;
          const float steep = glm::smoothstep(0.88f, 0.65f, v.normal.y);
          const float capped = glm::smoothstep(palette.capFrom, palette.capFrom + 25.0f, rise) * (1.0f - steep);
          glm::vec3 colour(1.0f);
          float paint = 1.0f;
          if (palette.patchiness > 0.0f) {
            // Soft blobs a few cells across, from the grid's own noise; the
            // ground's texture shows through, tinted.
            const float blob = 0.5f * (random01(i / 3, k / 3, 7u) + random01((i + 1) / 3, (k + 2) / 3, 7u));
            const float patch = palette.patchiness * glm::smoothstep(0.45f, 0.8f, blob);
            colour = glm::mix(colour, palette.patch, patch);
          }
          if (capped > 0.0f) {
            colour = glm::mix(colour, palette.cap, palette.capPainted ? 0.0f : capped);
            paint = palette.capPainted ? 1.0f : 1.0f - capped;
          }
          colour = glm::mix(colour, palette.rock, steep);
          paint *= 1.0f - steep;
          if (shape.theme() == LevelTheme::Coast && rise > 0.0f) {
            // Land out of the water: a pale shore at the waterline, then the
            // cap's green; the water's texture stays in the sea.
            const float land = glm::smoothstep(0.0f, 1.5f, rise);
            const glm::vec3 shore(0.82f, 0.74f, 0.55f);
            const glm::vec3 onLand = glm::mix(glm::mix(shore, palette.cap, glm::smoothstep(3.0f, 9.0f, rise)), palette.rock, steep);
            colour = glm::mix(colour, onLand, land);
            paint = glm::mix(paint, 0.0f, land);
          }
          v.color = colour * occlusion;
          v.paint = paint;
          g->vertices.push_back(v);
        }
      }
      const auto row = static_cast<std::uint32_t>(perTile + 1);
      for (std::uint32_t k = 0; k < static_cast<std::uint32_t>(perTile); ++k) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(perTile); ++i) {
          const std::uint32_t a = k * row + i, b = a + row, c = a + 1, d = b + 1;
          // Counter-clockwise seen from above: +z then +x.
          g->indices.insert(g->indices.end(), {a, b, c, c, b, d});
        }
      }
      out.push_back(std::move(g));
    }
  }

  if (shape.theme() == LevelTheme::City) {
    // Towers on a jittered 55 m grid in a band well beyond the track, each
    // in the tile it stands in.
    constexpr float kSpacing = 55.0f;
    const int n = static_cast<int>(side / kSpacing);
    for (int k = 0; k < n; ++k) {
      for (int i = 0; i < n; ++i) {
        const glm::vec2 at = origin + glm::vec2(static_cast<float>(i) + 0.2f + 0.6f * random01(i, k, 3),
                                                static_cast<float>(k) + 0.2f + 0.6f * random01(i, k, 5)) * kSpacing;
        const float d = shape.trackDistance(at.x, at.y);
        if (d < 260.0f || d > 820.0f || random01(i, k, 7) < 0.3f) continue;
        // Taller towards the middle of the band: a skyline, not a wall.
        const float tall = glm::smoothstep(260.0f, 450.0f, d) * (1.0f - glm::smoothstep(650.0f, 820.0f, d));
        const float height = 18.0f + tall * (40.0f + 110.0f * random01(i, k, 11) * random01(i, k, 13));
        const glm::vec2 half(8.0f + 12.0f * random01(i, k, 17), 8.0f + 12.0f * random01(i, k, 19));
        const float tone = 0.28f + 0.3f * random01(i, k, 23);
        const glm::vec3 colour = glm::vec3(tone, tone * 1.02f, tone * 1.1f);
        const int ti = std::clamp(static_cast<int>((at.x - origin.x) / (cell * static_cast<float>(perTile))), 0, tiles - 1);
        const int tk = std::clamp(static_cast<int>((at.y - origin.y) / (cell * static_cast<float>(perTile))), 0, tiles - 1);
        addTower(*out[static_cast<std::size_t>(tk * tiles + ti)], at, half, groundY - 1.0f, height, colour);
      }
    }
  }
  std::vector<Tile> result;
  for (int tk = 0; tk < tiles; ++tk) {
    for (int ti = 0; ti < tiles; ++ti) {
      auto& g = out[static_cast<std::size_t>(tk * tiles + ti)];
      const float span = cell * static_cast<float>(perTile);
      const glm::vec3 centre(origin.x + span * (static_cast<float>(ti) + 0.5f), groundY,
                             origin.y + span * (static_cast<float>(tk) + 0.5f));
      for (Vertex& v : g->vertices) v.position -= centre;
      result.push_back({g, centre});
    }
  }
  return result;
}

}  // namespace scenes
