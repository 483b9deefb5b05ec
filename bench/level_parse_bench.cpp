// Cost of reading a level file against its length: a level of N plain pieces
// (the text built in memory, so the disk plays no part). Reading must be
// linear in the file: time per piece stays flat as N doubles.
//
//   BM_ParseLevelPieces/N   parse and check a level of N pieces

#include <string>

#include <benchmark/benchmark.h>

#include "platform/engine/Log.h"
#include "scenes/levels/LevelLoader.h"

namespace {

/// A valid level of `pieces` boxes on a grid, every one over the one fall volume.
std::string levelWithPieces(int pieces) {
  std::string text = R"({"format": 1, "name": "Long", "mode": 1, "number": 9, "spawnPoint": {"position": [0, 1, 0]},)"
                     R"( "drivingLine": [[0, 1, 0], [0, 1, 100]],)"
                     R"( "fallVolumes": [{"position": [0, -30, 0], "size": [90000, 4, 90000]}], "pieces": [)";
  for (int i = 0; i < pieces; ++i) {
    if (i) text += ", ";
    text += R"({"shape": "box", "position": [)" + std::to_string(i % 400 * 50) + ", -0.5, " +
            std::to_string(i / 400 * 50) + R"(], "size": [12, 1, 40]})";
  }
  return text + "]}";
}

void BM_ParseLevelPieces(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  const int pieces = static_cast<int>(state.range(0));
  const std::string text = levelWithPieces(pieces);
  for (auto _ : state) {
    const scenes::LevelLoadResult r = scenes::LevelLoader::parse(text, "long.json");
    // The premise: the level is read whole, not refused early.
    if (!r.level || r.level->pieces.size() != static_cast<std::size_t>(pieces)) {
      state.SkipWithError(("the level did not load: " + r.error).c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * pieces);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["MiB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_ParseLevelPieces)->Arg(10000)->Arg(20000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
