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
//   BM_LongestLevelSceneLoad   building the gameplay scene of that level and its
//                              first frame, headless
//   BM_LoadShippedLevels       reading and checking every shipped level file, as
//                              the menu and the gameplay scene do when they load

#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "FreshGame.h"
#include "DrivingRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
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

// The gameplay scene of the shipped level with the longest road, headless,
// to the end of its first frame with a physics step: the menu's scene torn down, the level's
// objects, meshes, colliders and props made, and the first physics step,
// which takes the colliders into the world. The level files were read
// before, as the menu reads them in a run.
void BM_LongestLevelSceneLoad(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(1);
  const bench::LevelId longest = bench::longestLevel();
  std::size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = bench::freshGame();
    e->loadSceneNow(scenes::kSplash);
    e->frames(3);  // the menu, its backdrop's colliders in the physics world
    state.ResumeTiming();
    scenes::startInLevel(*e, longest.mode, longest.number, 3);
    // To its first physics step, which takes the colliders into the world.
    const std::uint64_t steps = e->time().state().stepCount;
    while (e->time().state().stepCount == steps) e->frame();
    state.PauseTiming();
    objects = e->activeScene().objects().size();
    e.reset();
    state.ResumeTiming();
  }
  if (objects < 100) state.SkipWithError("the level's scene holds almost nothing: it did not load");
  state.counters["mode"] = longest.mode;
  state.counters["level"] = longest.number;
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LongestLevelSceneLoad)->Iterations(10)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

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
