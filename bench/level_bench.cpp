// Cost of a headless frame of a real level while the car drives: Racing
// level 1 driven by the bot (the opening skipped, every video declined, the
// driving tutorial closed), timed from the moment the car rolls. Each
// repetition fails, naming the distance, when the car did not drive. The
// argument multiplies the level's track pieces and trigger volumes: work per
// frame should follow what changes, not what exists.
//
//   BM_HeadlessLevelFrame/1    level 1 as shipped
//   BM_HeadlessLevelFrame/100  the same with 100 times its pieces and volumes
//   BM_HeadlessLongestLevelFrame  the same on the shipped level with the longest road
//   BM_LoadShippedLevels       reading and checking every shipped level file, as
//                              the menu and the gameplay scene do when they load

#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "DrivingRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/levels/LevelLoader.h"

namespace {

/// Frames timed: five seconds of driving at 60 frames a second, which level
/// 1's bot run fills with the car on the move (its whole drive is longer).
constexpr int kFrames = 300;

void BM_HeadlessLevelFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(static_cast<int>(state.range(0)));
  bench::DrivingRun run(0, 1);
  if (!run.warmUp()) {
    state.SkipWithError("the car never started driving");
    return;
  }
  for (auto _ : state) run.engine().frame();
  state.counters["objects"] = static_cast<double>(run.engine().activeScene().objects().size());
  state.counters["metres"] = run.distanceSinceStart();
  if (const std::string why = run.notDriving(); !why.empty()) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_HeadlessLevelFrame)->Arg(1)->Arg(100)->Iterations(kFrames)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The same on the shipped level with the longest road, as shipped.
void BM_HeadlessLongestLevelFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(1);
  const bench::LevelId longest = bench::longestLevel();
  bench::DrivingRun run(longest.mode, longest.number);
  if (!run.warmUp()) {
    state.SkipWithError("the car never started driving");
    return;
  }
  for (auto _ : state) run.engine().frame();
  state.counters["mode"] = longest.mode;
  state.counters["level"] = longest.number;
  state.counters["objects"] = static_cast<double>(run.engine().activeScene().objects().size());
  state.counters["metres"] = run.distanceSinceStart();
  if (const std::string why = run.notDriving(); !why.empty()) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_HeadlessLongestLevelFrame)->Iterations(kFrames)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_LoadShippedLevels(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  unsetenv("STUNT_DRIVE_ASSETS");
  const auto folder = scenes::LevelLoader::defaultFolder();
  std::size_t levels = 0;
  for (auto _ : state) {
    const scenes::LevelSet set = scenes::LevelLoader::loadFolder(folder);
    levels = set.levels.size();
    benchmark::DoNotOptimize(levels);
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_LoadShippedLevels)->Unit(benchmark::kMillisecond);

}  // namespace
