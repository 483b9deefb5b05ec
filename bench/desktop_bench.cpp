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
// And the cost of the ghost car in a windowed frame: the bot drives Racing
// level 1 a second time with the first run's ghost beside it; a whole frame
// (engine, 3D, UI, finished on the GPU) is timed with the ghost (/1) and
// with it taken away (/0). The goal: at most 0.5 ms between them. A run
// whose car did not drive, or whose ghost was not drawn in every frame of
// /1 (or was drawn in /0), fails.

#include <algorithm>
#include <chrono>
#include <string>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <epoxy/gl.h>

#include "BenchLevels.h"
#include "DrivingRun.h"
#include "desktop/ImGuiLayer.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenEffectPainter.h"
#include "desktop/UiRenderer.h"
#include "desktop/Window.h"
#include "game/autopilot/Autopilot.h"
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
  bench::useScaledLevels(static_cast<int>(state.range(0)));
  display();
  for (auto _ : state) {
    state.PauseTiming();
    GameConstant::resetStatics();
    auto e = std::make_unique<engine::Engine>(std::make_unique<engine::SimulatedClock>(),
                                              std::make_unique<engine::MemoryStore>(),
                                              std::make_unique<engine::RecordingDevice>());
    scenes::registerGameScenes(*e);
    auto renderer = std::make_unique<desktop::SceneRenderer>();
    e->loadSceneNow(scenes::kSplash);
    drawFrame(*e, *renderer);  // the menu
    renderer->warmUp(e->service<engine::QualitySettings>().qualityLevel());
    for (int i = 0; i < 2; ++i) drawFrame(*e, *renderer);
    scenes::startInLevel(*e, 0, 1, 3);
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
BENCHMARK(BM_FirstGameplayFrame)->Arg(1)->Arg(10)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->ComputeStatistics("max", slowest)->ReportAggregatesOnly(true);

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

void BM_WindowedFrameGhost(benchmark::State& state) {
  engine::log::initConsoleOnly("off");
  unsetenv("STUNT_DRIVE_ASSETS");
  display();
  GameConstant::resetStatics();
  engine::Engine e(std::make_unique<engine::SimulatedClock>(), std::make_unique<engine::MemoryStore>(),
                   std::make_unique<engine::RecordingDevice>());
  scenes::registerGameScenes(e);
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

}  // namespace
