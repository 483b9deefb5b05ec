// Cost of the first rendered gameplay frame after the scene load, in an
// offscreen (or, under Xvfb, a real) window: the menu has been drawn, so the
// UI's fonts are made; then Racing level 1 is loaded and its first frame
// (engine frame, 3D scene, UI, finished on the GPU) is timed. Each
// repetition starts from a fresh scene renderer, as the game's first level
// of a run does. The argument multiplies the level's track pieces: the
// frame should not grow with them.
//
//   BM_FirstGameplayFrame/1   level 1 as shipped
//   BM_FirstGameplayFrame/10  ten times its pieces and volumes
//   BM_FirstGameplayFrame/0   the shipped level with the longest road, as shipped
//
// BM_SceneLoadToFirstFrame times the scene load and that first frame together
// (see beside it).
//
// Cost of a windowed frame while the bot drives Racing level 1 (engine
// frame, 3D scene at full resolution, UI, finished on the GPU), with the
// draws and triangles the renderer made and the p50 / p99 of the frames.
// A repetition whose car did not drive fails, naming the distance. Run it
// under `taskset -c 0,1` (and LP_NUM_THREADS=2) for the two-core figures.
//
//   BM_DrivingFrame/1         level 1 as shipped
//   BM_DrivingFrame/100       with 100 times its pieces and volumes, beside the track
//
// A player's frame on a slow machine: the bot drives Racing level N with the
// adaptive render scale on (as the game runs it; the scale starts at its
// ceiling and has the first drawn second to settle), timing only the drive:
// from the moment the car rolls until the finish or 30 s. Besides p50 / p99
// it counts the frames over 33 ms a minute and the mean scale. Run under
// `taskset -c 0,1` for the two-core goal. With STUNT_FRAME_TRACE=file each
// timed frame's parts (engine, 3D, UI, finishing on the GPU, swap) are written
// there as CSV, to find the frames that run late and why.
//
//   BM_DrivingFrameAdaptive/1    level 1
//   BM_DrivingFrameAdaptive/10   level 10
//
// And the cost of the ghost car in a windowed frame: the bot drives Racing
// level 1 a second time with the first run's ghost beside it; a whole frame
// (engine, 3D, UI, finished on the GPU) is timed with the ghost (/1) and
// with it taken away (/0). The goal: at most 0.5 ms between them. A run
// whose car did not drive, or whose ghost was not drawn in every frame of
// /1 (or was drawn in /0), fails.
//
// The track builder's windowed frame with a long level on the table: the
// orbit view turns round it a degree a frame and every kBuilderEditEvery-th
// frame an edit is made (a piece placed after the last one, then undone, by
// turns), as a player building on does. It reports the p50 / p99 of all the
// frames, of the frames without an edit, and of the edit frames, with the
// process's CPU time a frame and the static batcher's cells merged again
// for each edit. A run whose level is not on the table whole, whose view
// did not move or whose edits did not take fails.
//
//   BM_BuilderWindowedFrame/500   a level of 500 pieces

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <memory>
#include <stdexcept>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <epoxy/gl.h>

#include "BenchLevels.h"
#include "BuilderDrafts.h"
#include "DrivingRun.h"
#include "FreshGame.h"
#include "desktop/FrameStats.h"
#include "desktop/ImGuiLayer.h"
#include "desktop/RenderScale.h"
#include "desktop/SceneRenderer.h"
#include "desktop/StaticBatcher.h"
#include "desktop/ScreenEffectPainter.h"
#include "desktop/UiRenderer.h"
#include "desktop/Window.h"
#include "game/autopilot/Autopilot.h"
#include "game/builder/BuilderCamera.h"
#include "game/builder/PlayerLevelFolder.h"
#include "game/replay/GhostCar.h"
#include "game/replay/RunRecorder.h"
#include "game/vehicle/VehicleMenu.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/render/QualitySettings.h"
#include "platform/engine/device/RecordingDevice.h"
#include "platform/engine/store/MemoryStore.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelStart.h"
#include "scenes/SceneIndex.h"
#include "scenes/builder/BuilderSession.h"
#include "scenes/builder/TrackBuilderScreen.h"

namespace {

constexpr glm::ivec2 kScreen{1280, 720};

/// The window and the UI layer live for the whole benchmark run, as in the game.
struct Display {
  Display() {
    desktop::Window::chooseVideoDriver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    desktop::Window::Options options;
    options.width = kScreen.x;
    options.height = kScreen.y;
    options.vsync = false;
    window = std::make_unique<desktop::Window>(options);
    imgui = std::make_unique<desktop::ImGuiLayer>(*window);
    ui = std::make_unique<desktop::UiRenderer>(imgui->fonts());
  }
  std::unique_ptr<desktop::Window> window;
  std::unique_ptr<desktop::ImGuiLayer> imgui;
  std::unique_ptr<desktop::UiRenderer> ui;
  desktop::ScreenEffectPainter effects;
};

Display& display() {
  static Display d;
  return d;
}

void drawFrame(engine::Engine& e, desktop::SceneRenderer& renderer) {
  Display& d = display();
  e.frame();
  renderer.render(e, kScreen, 1.0f);
  d.imgui->begin();
  d.effects.draw(d.imgui->background(), e, glm::vec2(kScreen));
  d.ui->draw(d.imgui->background(), e, glm::vec2(kScreen), {});
  d.imgui->end();
  glFinish();
  d.window->swap();
}

void BM_FirstGameplayFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  // 0: the shipped level with the longest road, as shipped; else Racing 1 with that many copies.
  const int copies = static_cast<int>(state.range(0));
  bench::useScaledLevels(std::max(copies, 1));
  const bench::LevelId level = copies == 0 ? bench::longestLevel() : bench::LevelId{0, 1};
  display();
  for (auto _ : state) {
    state.PauseTiming();
    auto e = bench::freshGame();
    auto renderer = std::make_unique<desktop::SceneRenderer>();
    e->loadSceneNow(scenes::kSplash);
    drawFrame(*e, *renderer);  // the menu
    renderer->warmUp(e->service<engine::QualitySettings>().qualityLevel());
    for (int i = 0; i < 2; ++i) drawFrame(*e, *renderer);
    scenes::startInLevel(*e, level.mode, level.number, 3);
    state.ResumeTiming();
    drawFrame(*e, *renderer);
    state.PauseTiming();
    renderer.reset();
    e.reset();
    state.ResumeTiming();
  }
}
double slowest(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

// The slowest repetition is the one that counts: the first level of a run.
BENCHMARK(BM_FirstGameplayFrame)->Arg(1)->Arg(10)->Arg(0)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->ComputeStatistics("max", slowest)->ReportAggregatesOnly(true);

/// When the engine last started and finished building a scene.
struct SceneBuiltClock final : engine::EngineService {
  explicit SceneBuiltClock(engine::Engine&) {}
  void beforeSceneBuild(int) override { started = std::chrono::steady_clock::now(); }
  void sceneLoaded(engine::Scene&) override { at = std::chrono::steady_clock::now(); }
  std::chrono::steady_clock::time_point started, at;
};

/// CPU seconds the calling thread has used.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What a player waits for between the showroom and the level, as the game
// runs it: the menu's frame asks for the gameplay scene, the scene is built
// at that frame's end (the menu's scene torn down, the level's objects,
// meshes and colliders made) and its first frame is drawn and finished; the
// time is that whole frame, as `--stats` logs a scene's first frame. Beside
// it: `load_ms`, the scene build alone; `cpu_ms`, the main thread's CPU for
// the frame; `second_ms`, the frame after it (where the physics world takes
// in the level's colliders). The level files were read by the menu, as in a run.
//   BM_SceneLoadToFirstFrame/0  the shipped level with the longest road
//   BM_SceneLoadToFirstFrame/1  Racing level 1
void BM_SceneLoadToFirstFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(1);
  const bench::LevelId level = state.range(0) == 0 ? bench::longestLevel() : bench::LevelId{0, 1};
  display();
  std::vector<double> load, cpu, second;
  std::size_t objects = 0;
  for (auto _ : state) {
    auto e = bench::freshGame();
    e->setFramesDrawn(true);  // as the game's window does
    auto renderer = std::make_unique<desktop::SceneRenderer>();
    // The level as the showroom leaves it chosen; the ads started with no answer.
    scenes::startInLevel(*e, level.mode, level.number, 3);
    e->loadSceneNow(scenes::kMenu);
    drawFrame(*e, *renderer);  // the menu
    renderer->warmUp(e->service<engine::QualitySettings>().qualityLevel());
    for (int i = 0; i < 2; ++i) drawFrame(*e, *renderer);
    e->loadScene(scenes::kGameplay);
    const SceneBuiltClock& built = e->service<SceneBuiltClock>();
    const double cpu0 = threadCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    drawFrame(*e, *renderer);
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back((threadCpuSeconds() - cpu0) * 1000.0);
    drawFrame(*e, *renderer);
    second.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t1).count());
    load.push_back(std::chrono::duration<double, std::milli>(built.at - built.started).count());
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    objects = e->activeScene().objects().size();
    renderer.reset();
    e.reset();
  }
  if (objects < 100) state.SkipWithError("the level's scene holds almost nothing: it did not load");
  const auto mean = [](const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0.0 : sum / static_cast<double>(v.size());
  };
  state.counters["load_ms"] = mean(load);
  state.counters["cpu_ms"] = mean(cpu);
  state.counters["second_ms"] = mean(second);
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["mode"] = level.mode;
  state.counters["level"] = level.number;
}
BENCHMARK(BM_SceneLoadToFirstFrame)->Arg(0)->Arg(1)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->ComputeStatistics("max", slowest)->ReportAggregatesOnly(true);

/// Frames timed per repetition: five seconds of driving.
constexpr int kDrivingFrames = 300;

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

void BM_DrivingFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  bench::useScaledLevels(static_cast<int>(state.range(0)));
  display();
  bench::DrivingRun run(0, 1);
  run.engine().setFramesDrawn(true);
  desktop::SceneRenderer renderer;
  renderer.warmUp(run.engine().service<engine::QualitySettings>().qualityLevel());
  if (!run.warmUp()) {
    state.SkipWithError("the car never started driving");
    return;
  }
  // The level's textures painted and its shaders built: what is timed is
  // the steady frame of a drive, not the first one.
  for (int i = 0; i < 30; ++i) drawFrame(run.engine(), renderer);
  run.markStart();
  std::vector<double> ms;
  ms.reserve(kDrivingFrames);
  double draws = 0, triangles = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    drawFrame(run.engine(), renderer);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    draws += static_cast<double>(renderer.stats().drawCalls);
    triangles += static_cast<double>(renderer.stats().triangles);
  }
  const double frames = static_cast<double>(ms.size());
  state.counters["draws"] = draws / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["p50_ms"] = percentile(ms, 0.50);
  state.counters["p99_ms"] = percentile(ms, 0.99);
  state.counters["metres"] = run.distanceSinceStart();
  if (const std::string why = run.notDriving(); !why.empty()) state.SkipWithError(why.c_str());
}
BENCHMARK(BM_DrivingFrame)->Arg(1)->Arg(100)->Iterations(kDrivingFrames)->Repetitions(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->ReportAggregatesOnly(true);

/// CPU seconds the whole process has used, every thread (the software GL's
/// too): on a shared machine a steadier measure of a frame's work than its
/// wall time.
double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

/// Frames timed at most per repetition of the adaptive bench: 30 s at 60 fps.
constexpr int kAdaptiveFrames = 1800;

void BM_DrivingFrameAdaptive(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  unsetenv("STUNT_DRIVE_ASSETS");
  Display& d = display();
  const int level = static_cast<int>(state.range(0));
  std::ofstream trace;
  if (const char* path = std::getenv("STUNT_FRAME_TRACE")) {
    trace.open(path, std::ios::app);
    trace << "level,frame,engine_ms,scene_ms,ui_ms,finish_ms,swap_ms,frame_ms,scale,draws\n";
  }
  for (auto _ : state) {
    bench::DrivingRun run(0, level);
    run.engine().setFramesDrawn(true);
    const int quality = run.engine().service<engine::QualitySettings>().qualityLevel();
    desktop::SceneRenderer renderer;
    renderer.warmUp(quality);
    if (!run.warmUp()) {
      state.SkipWithError("the car never started driving");
      return;
    }
    desktop::RenderScale scale(quality);
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration t) { return std::chrono::duration<double, std::milli>(t).count(); };
    auto previous = Clock::now();
    std::vector<double> frames;
    frames.reserve(kAdaptiveFrames);
    double scaleSum = 0.0;
    double cpuStart = 0.0;
    for (int i = -60; i < kAdaptiveFrames && !run.driveOver(); ++i) {
      if (i == 0) {
        run.markStart();
        cpuStart = processCpuSeconds();
      }
      const auto t0 = Clock::now();
      run.engine().frame();
      const auto t1 = Clock::now();
      renderer.render(run.engine(), kScreen, scale.scale());
      const auto t2 = Clock::now();
      d.imgui->begin();
      d.effects.draw(d.imgui->background(), run.engine(), glm::vec2(kScreen));
      d.ui->draw(d.imgui->background(), run.engine(), glm::vec2(kScreen), {});
      d.imgui->end();
      const auto t3 = Clock::now();
      glFinish();
      const auto t4 = Clock::now();
      d.window->swap();
      const auto t5 = Clock::now();
      const double interval = ms(t5 - previous);
      previous = t5;
      if (i >= 0) {
        frames.push_back(interval);
        scaleSum += scale.scale();
        if (trace.is_open()) {
          trace << level << ',' << i << ',' << ms(t1 - t0) << ',' << ms(t2 - t1) << ',' << ms(t3 - t2) << ','
                << ms(t4 - t3) << ',' << ms(t5 - t4) << ',' << interval << ',' << scale.scale() << ','
                << renderer.stats().drawCalls << '\n';
        }
      }
      scale.frame(interval / 1000.0, renderer.stats().drawCalls > 0);
    }
    const double count = static_cast<double>(frames.size());
    state.counters["cpu_ms_a_frame"] = count > 0 ? (processCpuSeconds() - cpuStart) * 1000.0 / count : 0.0;
    const auto late = std::count_if(frames.begin(), frames.end(),
                                    [](double f) { return f > desktop::FrameStats::kLateMs; });
    double total = 0.0;
    for (double f : frames) total += f;
    state.SetIterationTime(total / 1000.0);
    state.counters["p50_ms"] = desktop::FrameStats::percentile(frames, 50);
    state.counters["p99_ms"] = desktop::FrameStats::percentile(frames, 99);
    state.counters["late_a_minute"] = total > 0 ? static_cast<double>(late) * 60000.0 / total : 0.0;
    state.counters["mean_scale"] = count > 0 ? scaleSum / count : 0.0;
    state.counters["frames"] = count;
    state.counters["metres"] = run.distanceSinceStart();
    // The drive must be long enough to count late frames by the minute.
    if (count < 600) {
      state.SkipWithError("the drive ended after fewer than 600 timed frames");
      return;
    }
    if (const std::string why = run.notDriving(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
}
BENCHMARK(BM_DrivingFrameAdaptive)->Arg(1)->Arg(10)->Iterations(1)->Repetitions(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(false);

void BM_WindowedFrameGhost(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  unsetenv("STUNT_DRIVE_ASSETS");
  display();
  const auto game = bench::freshGame();
  engine::Engine& e = *game;
  e.service<autopilot::Autopilot>().engage();
  // The first run becomes the level's best (kept in memory) and drives the
  // second run's ghost.
  scenes::startInLevel(e, 0, 1, 0);
  while (!e.service<replay::RunRecorder>().last() && e.time().unscaledTime() < 120) e.frame();
  scenes::startInLevel(e, 0, 1, 0);
  desktop::SceneRenderer renderer;
  renderer.warmUp(e.service<engine::QualitySettings>().qualityLevel());
  e.setFramesDrawn(true);
  // A moment after the start: the car at speed, the ghost beside it, both in view.
  auto& recorder = e.service<replay::RunRecorder>();
  for (int i = 0; i < 60 * 30 && recorder.clockSeconds().value_or(0) < 3.0; ++i) drawFrame(e, renderer);
  replay::GhostCar* ghost = replay::GhostCar::current.get();
  const vehicle::VehicleRoot* car = VehicleMenu::VM ? VehicleMenu::VM->vp.get() : nullptr;
  if (!ghost || !ghost->run || !car) {
    state.SkipWithError("no car, or no ghost in the second run");
    return;
  }
  const bool withGhost = state.range(0) != 0;
  if (!withGhost) ghost->run.reset();
  const glm::vec3 from = car->transform().position();
  std::size_t frames = 0, framesWithGhost = 0;
  for (auto _ : state) {
    drawFrame(e, renderer);
    ++frames;
    if (renderer.stats().ghostParts > 0) ++framesWithGhost;
  }
  const float driven = glm::distance(from, car->transform().position());
  if (driven < 20.0f) state.SkipWithError("the car did not drive");
  if (withGhost && framesWithGhost < frames) state.SkipWithError("the ghost was not drawn in every frame");
  if (!withGhost && framesWithGhost > 0) state.SkipWithError("a ghost was drawn with none to draw");
  state.counters["metres driven"] = driven;
  state.counters["frames with ghost"] = static_cast<double>(framesWithGhost);
  state.counters["draws"] = static_cast<double>(renderer.stats().drawCalls);
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
// /0 and /1 drive the same frames (the bot, the same clock); only the ghost differs.
BENCHMARK(BM_WindowedFrameGhost)->Arg(0)->Arg(1)->Iterations(120)->Repetitions(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->ReportAggregatesOnly(true);

/// Frames between two edits in the builder's windowed bench: two a second.
constexpr int kBuilderEditEvery = 30;
/// Frames timed: ten seconds at 60 fps, twenty edits.
constexpr int kBuilderFrames = 600;

void BM_BuilderWindowedFrame(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  unsetenv("STUNT_DRIVE_ASSETS");
  display();
  GameConstant::resetStatics();
  engine::Engine e(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                   std::make_unique<engine::RecordingDevice>());
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("stunt-builder-window-bench-" + std::to_string(::getpid()));
  e.service<builder::PlayerLevelFolder>().folder = folder / "levels";
  scenes::registerGameScenes(e);
  auto& session = e.service<scenes::BuilderSession>();
  session.draft = bench::windingDraft(static_cast<int>(state.range(0)));
  session.selected = static_cast<int>(session.draft->pieces.size()) - 1;
  e.loadSceneNow(scenes::kBuilder);
  auto* screen = e.findObjectOfType<scenes::TrackBuilderScreen>();
  auto* camera = e.findObjectOfType<builder::BuilderCamera>();
  const std::size_t pieces = static_cast<std::size_t>(state.range(0));
  if (!screen || !camera || screen->editor().draft().pieces.size() != pieces || !screen->lastCheck().level) {
    state.SkipWithError("the level is not on the builder's table whole");
    return;
  }
  camera->setView(builder::BuilderCamera::View::Orbit);
  e.setFramesDrawn(true);
  desktop::SceneRenderer renderer;
  renderer.warmUp(e.service<engine::QualitySettings>().qualityLevel());
  // The level's textures painted and its batches merged: what is timed is
  // the steady frame of building, not the first one.
  for (int i = 0; i < 30; ++i) drawFrame(e, renderer);
  const float yawBefore = camera->yaw;
  std::vector<double> all, plain, edits;
  double cellsMerged = 0, draws = 0;
  int frame = 0;
  bool grow = true;
  const double cpuStart = processCpuSeconds();
  for (auto _ : state) {
    const bool edit = ++frame % kBuilderEditEvery == 0;
    const std::size_t cellsBefore = renderer.batcher().cellsMerged();
    const auto start = std::chrono::steady_clock::now();
    camera->orbit(1.0f, 0.0f);
    if (edit) {
      // One piece more, then one fewer: the level stays the same size.
      if (grow) {
        screen->place();
      } else {
        screen->undo();
      }
      grow = !grow;
    }
    drawFrame(e, renderer);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    all.push_back(ms);
    (edit ? edits : plain).push_back(ms);
    if (edit) cellsMerged += static_cast<double>(renderer.batcher().cellsMerged() - cellsBefore);
    draws += static_cast<double>(renderer.stats().drawCalls);
  }
  const double frames = static_cast<double>(all.size());
  state.counters["cpu_ms_a_frame"] = (processCpuSeconds() - cpuStart) * 1000.0 / frames;
  state.counters["p50_ms"] = desktop::FrameStats::percentile(all, 50);
  state.counters["p99_ms"] = desktop::FrameStats::percentile(all, 99);
  state.counters["plain_p99_ms"] = desktop::FrameStats::percentile(plain, 99);
  state.counters["edit_p50_ms"] = desktop::FrameStats::percentile(edits, 50);
  state.counters["edit_max_ms"] = *std::max_element(edits.begin(), edits.end());
  state.counters["cells_merged_an_edit"] = cellsMerged / static_cast<double>(edits.size());
  state.counters["draws"] = draws / frames;
  std::filesystem::remove_all(folder);
  // The premise: the view went round, every edit was taken, and the level
  // on the table still loads.
  const std::size_t expected = grow ? pieces : pieces + 1;
  if (std::abs(camera->yaw - yawBefore) < 1.0f) state.SkipWithError("the view did not move");
  if (screen->editor().draft().pieces.size() != expected || !screen->lastCheck().level) {
    state.SkipWithError("the edits did not all take, or the level stopped loading");
  }
}
BENCHMARK(BM_BuilderWindowedFrame)->Arg(500)->Iterations(kBuilderFrames)->Repetitions(3)
    ->Unit(benchmark::kMillisecond)->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace
