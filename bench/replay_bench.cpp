// What recording and replaying cost, on what a player does: the bot driving
// a level.
//
//   BM_DrivingFrame/0        a headless frame of Racing level 3 with the bot
//                            driving, the run not recorded
//   BM_DrivingFrame/1        the same, recorded (the goal: within 2 % of /0)
//   BM_BotRun                the bot's headless run of Racing level 3, from the
//                            start to the end of its recording (the results
//                            1.5 s on; at most 60 s), recorded
//   BM_Replay                the replay of that recording, the same frames
//                            (the goal: no longer than the bot's run)
//   BM_RunEnd/1              the main thread's part of ending a recorded run
//                            (the last run's and a new best's files handed to
//                            the writer, written off the frame)
//   BM_RunEnd/0              the same with the two files written before it
//                            returns: what the frame paid when they were
//                            written on it

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "game/autopilot/Autopilot.h"
#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/replay/BestTimes.h"
#include "game/replay/RecordingWriter.h"
#include "game/replay/ReplayClock.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/RunRecorder.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/ReplayStart.h"

namespace {

double threadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

/// Simulated seconds before frames are timed: the opening skipped, the
/// countdown over, the car at speed.
constexpr double kWarmUpSeconds = 12.0;
constexpr int kFrames = 600;
constexpr double kRunSeconds = 60.0;

std::unique_ptr<engine::Engine> newEngine(std::unique_ptr<engine::Clock> clock) {
  GameConstant::resetStatics();
  auto e = std::make_unique<engine::Engine>(std::move(clock), std::make_unique<engine::MemoryStore>(),
                                            std::make_unique<engine::RecordingDevice>());
  return e;
}

void botDrives(engine::Engine& e, bool recorded) {
  scenes::registerGameScenes(e);
  e.service<replay::RunRecorder>().enabled = recorded;
  scenes::startInLevel(e, 0, 3, 0);
  e.service<autopilot::Autopilot>().engage();
}

void BM_DrivingFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  auto e = newEngine(std::make_unique<engine::SimulatedClock>());
  botDrives(*e, state.range(0) != 0);
  e->runFor(kWarmUpSeconds);
  for (auto _ : state) e->frame();
  if (state.range(0) != 0 && !e->service<replay::RunRecorder>().recording()) state.SkipWithError("the run was not being recorded");
}
BENCHMARK(BM_DrivingFrame)->Arg(0)->Arg(1)->Iterations(kFrames)->Repetitions(7)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

std::shared_ptr<const replay::RunRecording> recordedRun() {
  static std::shared_ptr<const replay::RunRecording> run;
  if (run) return run;
  auto e = newEngine(std::make_unique<engine::SimulatedClock>());
  botDrives(*e, true);
  auto& recorder = e->service<replay::RunRecorder>();
  while (recorder.recording() && e->time().unscaledTime() < kRunSeconds) e->frame();
  recorder.finish();
  run = recorder.last();
  return run;
}

void BM_BotRun(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  const auto frames = static_cast<int>(recordedRun()->frameSeconds.size());
  for (auto _ : state) {
    auto e = newEngine(std::make_unique<engine::SimulatedClock>());
    botDrives(*e, true);
    e->frames(frames);
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BotRun)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_Replay(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  const auto run = recordedRun();
  for (auto _ : state) {
    auto e = newEngine(std::make_unique<replay::ReplayClock>(run->frameSeconds));
    auto& player = e->service<replay::ReplayPlayer>();
    bool done = false;
    player.onDone = [&done] { done = true; };
    scenes::registerGameScenes(*e);
    e->service<replay::RunRecorder>().keepBestTimes = false;
    scenes::startReplay(*e, run);
    while (!done) e->frame();
  }
  state.counters["frames"] = static_cast<double>(run->frameSeconds.size());
}
BENCHMARK(BM_Replay)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_RunEnd(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  const bool waitForFiles = state.range(0) == 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("stunt-bench-run-end-" + std::to_string(::getpid()));
  std::size_t bytes = 0;
  double mainThreadCpu = 0;
  int ends = 0;
  for (auto _ : state) {
    auto e = newEngine(std::make_unique<engine::SimulatedClock>());
    botDrives(*e, true);
    auto& recorder = e->service<replay::RunRecorder>();
    recorder.lastRunFile = dir / "last-run.bin";
    e->service<replay::BestTimes>().folder = dir;
    // To the results, the recording still open (it closes 1.5 s on).
    int after = 0;
    while (recorder.recording() && after < 30 && e->time().unscaledTime() < kRunSeconds) {
      e->frame();
      const GamePlayScript_Handler* c = GamePlayScript_Handler::gph.get();
      if (c && c->level_complete_or_fail_event) ++after;
    }
    if (!recorder.recording() || after < 30) {
      state.SkipWithError("the bot's run did not reach its results with the recording open");
      break;
    }
    auto& writer = e->service<replay::RecordingWriter>();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadCpuSeconds();
    recorder.finish();
    if (waitForFiles) writer.finishAll();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    mainThreadCpu += threadCpuSeconds() - cpuStart;
    ++ends;
    writer.finishAll();
    if (!e->service<replay::BestTimes>().best(0, 3)) {
      state.SkipWithError("the run was not kept as the level's best");
      break;
    }
    bytes = std::filesystem::file_size(dir / "last-run.bin") + std::filesystem::file_size(e->service<replay::BestTimes>().file(0, 3));
  }
  std::filesystem::remove_all(dir);
  state.counters["file_bytes"] = static_cast<double>(bytes);
  // The main thread's own work, which a loaded machine does not stretch.
  if (ends > 0) state.counters["main_thread_cpu_us"] = mainThreadCpu / ends * 1e6;
}
BENCHMARK(BM_RunEnd)->Arg(0)->Arg(1)->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
