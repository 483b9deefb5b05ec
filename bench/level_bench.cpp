// Cost of a headless frame of a real level: Racing level 1 driven by the
// level-drive script (cutscene skipped, nitrous offer declined, throttle
// held, the driving tutorial closed), timed while the car drives. The argument multiplies the level's
// track pieces and trigger volumes: work per frame should follow what
// changes, not what exists.
//
//   BM_HeadlessLevelFrame/1    level 1 as shipped
//   BM_HeadlessLevelFrame/100  the same with 100 times its pieces and volumes
//   BM_LoadShippedLevels       reading and checking every shipped level file, as
//                              the menu and the gameplay scene do when they load

#include <memory>

#include <benchmark/benchmark.h>

#include "BenchLevels.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/input/InputScript.h"
#include "platform/engine/store/MemoryStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/levels/LevelLoader.h"

namespace {

/// Simulated seconds before timing starts: the countdown is over, the
/// tutorial (which pauses the game) closed, and the car rolls.
constexpr double kWarmUpSeconds = 10.0;
/// Frames timed: ten seconds of driving at 60 frames a second.
constexpr int kFrames = 600;

void BM_HeadlessLevelFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(static_cast<int>(state.range(0)));
  GameConstant::resetStatics();
  engine::Engine e(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                   std::make_unique<engine::RecordingDevice>());
  scenes::registerGameScenes(e);
  scenes::startInLevel(e, 0, 1, 3);
  e.service<engine::InputScript>().play(engine::InputScript::parse(
      "at 0.5 click SkipButton\nat 1.5 click WatchVideoDialogue_NosSkip\nat 6.6 hold Up\nat 9 click TutorialOk\n", "bench"));
  e.runFor(kWarmUpSeconds);
  for (auto _ : state) e.frame();
  state.counters["objects"] = static_cast<double>(e.activeScene().objects().size());
}
BENCHMARK(BM_HeadlessLevelFrame)->Arg(1)->Arg(100)->Iterations(kFrames)->Repetitions(5)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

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
