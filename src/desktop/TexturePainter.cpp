/*
 * Turns a texture description into RGBA pixels by calling one small colour function per pixel. The
 * pattern name is looked up once in a table, and the function found is then run over the whole
 * image with the pixel's position (0..1 on both axes) and the two colours. The noisier patterns
 * get their irregularity from an integer hash of lattice coordinates, smoothed into noise and
 * summed over several scales. Everything is computed from the arguments and constants, with no
 * state kept between pixels or calls.
 */
#include "desktop/TexturePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <spdlog/spdlog.h>

namespace desktop {
namespace {

using Shader = glm::vec4 (*)(float u, float v, glm::vec4 a, glm::vec4 b);

// Unsigned arithmetic wraps by definition, so overflow here is intended and negative coordinates
// hash without trouble. Changing a constant changes the look of every pattern that uses noise.
std::uint32_t hash2(int x, int y, std::uint32_t seed = 0) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits, which a float holds exactly, and divides by their largest value, so both
// 0 and 1 can occur.
float rand2(int x, int y, std::uint32_t seed = 0) { return static_cast<float>(hash2(x, y, seed) & 0xFFFFFF) / 16777215.0f; }

/// Value noise that tiles every `period` cells, so repeated textures have no seams.
float valueNoise(float u, float v, int period, std::uint32_t seed) {
  // With period 4, u = 0.99 gives x = 3.96: cell 3, 0.96 of the way across. The period must be at
  // least 1, as it is a divisor below.
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The cell's corners, wrapped into 0..period-1 with two divisions a call
  // rather than eight.
  const int i0 = ((x0 % period) + period) % period, j0 = ((y0 % period) + period) % period;
  // The last cell's far corner is the first cell's near one (period 4: 3 is followed by 0), which
  // makes opposite edges meet.
  const int i1 = i0 + 1 == period ? 0 : i0 + 1, j1 = j0 + 1 == period ? 0 : j0 + 1;
  // Eases the blend so that its slope is zero at the cell corners; a straight blend would show the
  // lattice as creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = glm::mix(rand2(i0, j0, seed), rand2(i1, j0, seed), sx);
  const float bottom = glm::mix(rand2(i0, j1, seed), rand2(i1, j1, seed), sx);
  return glm::mix(top, bottom, sy);
}

// Each octave has twice the cells and half the weight of the one before, and its own seed so that
// the layers don't line up. Doubling keeps the periods whole, so the sum still tiles.
float fractal(float u, float v, int basePeriod, int octaves, std::uint32_t seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * valueNoise(u, v, period, seed + static_cast<std::uint32_t>(i));
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  // Dividing by the weights used (0.9375 for four octaves) brings the result back to 0..1. At
  // least one octave is needed, or this is 0 / 0.
  return sum / norm;
}

glm::vec4 solid(float, float, glm::vec4 a, glm::vec4) { return a; }
glm::vec4 checker(float u, float v, glm::vec4 a, glm::vec4 b) {
  const int cx = static_cast<int>(u * 8), cy = static_cast<int>(v * 8);
  return ((cx + cy) % 2 == 0) ? a : b;
}
glm::vec4 stripes(float u, float, glm::vec4 a, glm::vec4 b) { return (static_cast<int>(u * 8) % 2 == 0) ? a : b; }
glm::vec4 noise(float u, float v, glm::vec4 a, glm::vec4 b) { return glm::mix(a, b, fractal(u, v, 4, 4, 11)); }
glm::vec4 asphalt(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float grain = fractal(u, v, 16, 3, 23);
  // About 7% of the 256 x 256 cells get a speck of the second colour.
  const float speck = rand2(static_cast<int>(u * 256), static_cast<int>(v * 256), 5) > 0.93f ? 0.35f : 0.0f;
  glm::vec4 c = glm::mix(a, b, glm::clamp(grain * 0.6f + speck, 0.0f, 1.0f));
  // Wear: a tile is 4 m across, so two polished bands 1.6 m apart are where
  // the wheels run; they wander a little along the road.
  const float wander = 0.03f * (fractal(0.0f, v, 4, 2, 29) - 0.5f);
  // Each band is a bell curve that falls to about 0.37 at 0.06 from its centre. Taking the larger
  // of the two, not the sum, keeps the strength within 1.
  const float band = std::max(std::exp(-std::pow((u - 0.3f - wander) / 0.06f, 2.0f)),
                              std::exp(-std::pow((u - 0.7f - wander) / 0.06f, 2.0f)));
  c = glm::mix(c, glm::vec4(glm::vec3(c) * 0.72f, c.a), band * (0.55f + 0.45f * fractal(u, v, 8, 2, 31)));
  // Patches of newer, darker tar and lighter, sun-bleached ones.
  const float patch = fractal(u, v, 3, 2, 37);
  const float shade = 1.0f - 0.1f * glm::smoothstep(0.64f, 0.7f, patch) + 0.06f * glm::smoothstep(0.3f, 0.24f, patch);
  c = glm::vec4(glm::vec3(c) * shade, c.a);
  // Hairline cracks where a ridged noise crosses its middle, only in the
  // odd worn stretch: a road cracked all over reads as marble.
  const float worn = glm::smoothstep(0.6f, 0.68f, fractal(u, v, 2, 2, 47));
  // Folds the noise so that 0.5 becomes 0; the test below then passes only within 0.006 of that
  // middle value, which traces thin lines.
  const float ridge = std::abs(fractal(u, v, 5, 3, 43) * 2.0f - 1.0f);
  if (ridge < 0.012f) c = glm::mix(c, glm::vec4(glm::vec3(c) * 0.6f, c.a), worn);
  return c;
}
glm::vec4 grid(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float fu = u * 8 - std::floor(u * 8), fv = v * 8 - std::floor(v * 8);
  const bool line = fu < 0.06f || fv < 0.06f;
  return line ? b : a;
}
glm::vec4 gradient(float, float v, glm::vec4 a, glm::vec4 b) { return glm::mix(a, b, v); }
glm::vec4 clouds(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 3, 5, 37);
  return glm::mix(a, b, glm::smoothstep(0.45f, 0.75f, n));
}
glm::vec4 dirt(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 8, 4, 41);
  const float pebble = rand2(static_cast<int>(u * 128), static_cast<int>(v * 128), 9) > 0.9f ? 0.25f : 0.0f;
  return glm::mix(a, b, glm::clamp(n + pebble - 0.1f, 0.0f, 1.0f));
}
glm::vec4 grass(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 6, 3, 53);
  // Cells are narrower than they are tall (256 across, 96 down), so the random values read as
  // upright blades.
  const float blade = rand2(static_cast<int>(u * 256), static_cast<int>(v * 96), 3) * 0.35f;
  return glm::mix(a, b, glm::clamp(n * 0.8f + blade, 0.0f, 1.0f));
}
glm::vec4 bricks(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float rows = 8, cols = 4;
  const float y = v * rows;
  const int row = static_cast<int>(y);
  const float x = u * cols + (row % 2 ? 0.5f : 0.0f);
  const float fx = x - std::floor(x), fy = y - std::floor(y);
  // Mortar is 0.05 of a brick's width and 0.1 of its height; with 4 columns and 8 rows both come
  // to 0.0125 of the tile.
  if (fx < 0.05f || fy < 0.1f) return b;
  const float shade = 0.85f + 0.15f * rand2(static_cast<int>(std::floor(x)), row, 7);
  return glm::vec4(glm::vec3(a) * shade, a.a);
}
glm::vec4 wood(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 2, 3, 61);
  // The sine makes 12 whole turns across the tile, so the rings meet at the left and right edges;
  // the noise bends them.
  const float ring = 0.5f + 0.5f * std::sin((u * 24.0f + n * 6.0f) * 3.14159265f);
  return glm::mix(a, b, ring * 0.7f);
}
glm::vec4 carbon(float u, float v, glm::vec4 a, glm::vec4 b) {
  const int cx = static_cast<int>(u * 32), cy = static_cast<int>(v * 32);
  const float fx = u * 32 - static_cast<float>(cx), fy = v * 32 - static_cast<float>(cy);
  const bool weave = ((cx + cy) % 2 == 0);
  // Neighbouring cells shade across different axes, like threads passing over and under; the sine
  // is brightest towards colour b mid-cell.
  const float t = weave ? fx : fy;
  return glm::mix(a, b, 0.3f + 0.7f * std::sin(t * 3.14159265f));
}
glm::vec4 flames(float u, float v, glm::vec4 a, glm::vec4 b) {
  // Flame tongues licking up from the bottom edge, in colorA over colorB.
  const float n = fractal(u, v * 0.5f, 4, 3, 71);
  // Heights stay between 0.23 and 0.92 of the tile. As v grows downwards, 1 - v is the height
  // above the bottom edge.
  const float height = 0.35f + 0.45f * n + 0.12f * std::sin(u * 6.2831853f * 5.0f);
  return (1.0f - v) < height ? a : b;
}
glm::vec4 chevrons(float u, float v, glm::vec4 a, glm::vec4 b) {
  // The offset is 0 at the centre and 1 at both sides, which bends the bands into a V: at v = 0.1
  // the centre gives 0.4 (a), the left edge nearly 1.4 (b).
  const float t = v * 4 + std::abs(u - 0.5f) * 2.0f;
  return (static_cast<int>(std::floor(t)) % 2 == 0) ? a : b;
}

glm::vec4 rock(float u, float v, glm::vec4 a, glm::vec4 b) {
  // Blotchy stone with dark cracks where a ridged noise crosses zero, and
  // faint horizontal bedding.
  const float n = fractal(u, v, 4, 5, 83);
  const float ridge = std::abs(fractal(u, v, 6, 3, 89) * 2.0f - 1.0f);
  const float crack = ridge < 0.045f ? 0.5f : 0.0f;
  // Six whole waves down the tile, so the bedding also meets itself at top and bottom.
  const float bedding = 0.08f * std::sin((v * 6.0f + n * 1.5f) * 6.2831853f);
  return glm::mix(a, b, glm::clamp(n * 0.85f + bedding + crack, 0.0f, 1.0f));
}
glm::vec4 sand(float u, float v, glm::vec4 a, glm::vec4 b) {
  // Wind ripples and grain.
  const float ripple = 0.5f + 0.5f * std::sin((v * 24.0f + fractal(u, v, 4, 2, 97) * 4.0f) * 3.14159265f);
  const float grain = rand2(static_cast<int>(u * 256), static_cast<int>(v * 256), 13);
  return glm::mix(a, b, glm::clamp(ripple * 0.45f + grain * 0.25f, 0.0f, 1.0f));
}
glm::vec4 water(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 4, 4, 101);
  const float glint = glm::smoothstep(0.68f, 0.72f, fractal(u, v, 8, 2, 103));
  // Glints blend towards opaque white by up to 40%, so they raise alpha as well as colour.
  return glm::mix(glm::mix(a, b, n * 0.6f), glm::vec4(1.0f), glint * 0.4f);
}
glm::vec4 concrete(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 8, 4, 107);
  const float fu = u * 4 - std::floor(u * 4), fv = v * 4 - std::floor(v * 4);
  // At 256 pixels a side the first pixel centre of a slab gives 0.0078, under the limit, and the
  // next 0.023, so joints are one pixel wide.
  const bool joint = fu < 0.01f || fv < 0.01f;
  return joint ? b : glm::mix(a, b, n * 0.35f);
}
glm::vec4 snow(float u, float v, glm::vec4 a, glm::vec4 b) {
  const float n = fractal(u, v, 4, 4, 109);
  const float sparkle = rand2(static_cast<int>(u * 256), static_cast<int>(v * 256), 17) > 0.985f ? 1.0f : 0.0f;
  return glm::mix(glm::mix(a, b, n * 0.3f), glm::vec4(1.0f), sparkle * 0.6f);
}
glm::vec4 metal(float u, float v, glm::vec4 a, glm::vec4 b) {
  // Brushed: fine streaks along u.
  const float streak = rand2(0, static_cast<int>(v * 256), 19) * 0.6f + fractal(u * 0.1f, v, 16, 2, 113) * 0.4f;
  return glm::mix(a, b, streak * 0.5f);
}

struct Pattern {
  const char* name;
  Shader shader;
};
// Keep the array size equal to the number of entries: a larger size would leave entries with a
// null name, which the lookup would compare against.
constexpr std::array<Pattern, 21> kPatterns{{
    {"solid", solid}, {"checker", checker}, {"stripes", stripes}, {"noise", noise}, {"asphalt", asphalt},
    {"grid", grid}, {"gradient", gradient}, {"clouds", clouds}, {"dirt", dirt}, {"grass", grass},
    {"bricks", bricks}, {"wood", wood}, {"carbon", carbon}, {"flames", flames}, {"chevrons", chevrons},
    {"rock", rock}, {"sand", sand}, {"water", water}, {"concrete", concrete}, {"snow", snow}, {"metal", metal},
}};

// Exact, case-sensitive match; null means unknown, which paint() replaces with the solid shader.
Shader find(std::string_view name) {
  for (const Pattern& p : kPatterns) {
    if (name == p.name) return p.shader;
  }
  return nullptr;
}

// Clamping comes first because shaders may go past 1, and a larger value would wrap when narrowed
// to a byte.
std::uint8_t byte(float c) { return static_cast<std::uint8_t>(std::lround(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

// Sizes of 0 or less become 256 and 5000 becomes 2048, so the caller can divide by the result and
// allocate from it.
int checkedSide(int side, const char* what, const std::string& name) {
  if (side >= 1 && side <= TexturePainter::kMaxSide) return side;
  const int fallback = side < 1 ? 256 : TexturePainter::kMaxSide;
  spdlog::warn("Texture '{}' has {} {}; painting it at {}", name, what, side, fallback);
  return fallback;
}

}  // namespace

bool TexturePainter::knowsPattern(std::string_view pattern) { return find(pattern) != nullptr; }

// TextureCache may run several of these at once on worker threads, so the shaders must not gain
// shared mutable state.
PaintedImage TexturePainter::paint(const engine::Texture& texture) {
  PaintedImage image;
  image.width = checkedSide(texture.width, "width", texture.name);
  image.height = checkedSide(texture.height, "height", texture.name);
  Shader shader = find(texture.pattern);
  if (!shader) {
    spdlog::warn("Texture '{}' has unknown pattern '{}'; painting it solid", texture.name, texture.pattern);
    shader = solid;
  }
  const glm::vec4 a = texture.colorA.toVec4(), b = texture.colorB.toVec4();
  image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
  std::size_t i = 0;
  for (int y = 0; y < image.height; ++y) {
    // Sampling at pixel centres keeps u and v strictly between 0 and 1 (256 pixels: 0.002 to
    // 0.998), so casts such as int(u * 8) stay within 0..7.
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(image.height);
    for (int x = 0; x < image.width; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(image.width);
      const glm::vec4 c = shader(u, v, a, b);
      image.rgba[i++] = byte(c.r);
      image.rgba[i++] = byte(c.g);
      image.rgba[i++] = byte(c.b);
      image.rgba[i++] = byte(c.a);
    }
  }
  return image;
}

}  // namespace desktop
