// Cost of painting one procedural texture on the CPU, the work a level's
// looks wait for before their first frame shows them finished.
//
//   BM_PaintTexture/<pattern>   a 256 x 256 texture, painted and its mip chain made

#include <benchmark/benchmark.h>

#include "desktop/MipChain.h"
#include "desktop/TexturePainter.h"

namespace {

void paint(benchmark::State& state, const char* pattern) {
  engine::Texture t;
  t.pattern = pattern;
  t.width = t.height = 256;
  t.colorA = {0.55f, 0.35f, 0.25f, 1.0f};
  t.colorB = {0.30f, 0.20f, 0.15f, 1.0f};
  for (auto _ : state) benchmark::DoNotOptimize(desktop::mipChain(desktop::TexturePainter::paint(t)));
}
BENCHMARK_CAPTURE(paint, asphalt, "asphalt")->Name("BM_PaintTexture/asphalt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, rock, "rock")->Name("BM_PaintTexture/rock")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(paint, sand, "sand")->Name("BM_PaintTexture/sand")->Unit(benchmark::kMillisecond);

}  // namespace
