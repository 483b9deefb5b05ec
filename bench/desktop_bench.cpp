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
// And the cost of the ghost car in a windowed frame: the bot drives Racing
// level 1 a second time with the first run's ghost beside it; a whole frame
// (engine, 3D, UI, finished on the GPU) is timed with the ghost (/1) and
// with it taken away (/0). The goal: at most 0.5 ms between them.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "BenchLevels.h"
#include "desktop/ImGuiLayer.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenEffectPainter.h"
#include "desktop/UiRenderer.h"
#include "desktop/Window.h"
#include "game/autopilot/Autopilot.h"
#include "game/replay/GhostCar.h"
#include "game/replay/RunRecorder.h"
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
  desktop::ScreenEffectPainter::draw(d.imgui->background(), e, glm::vec2(kScreen));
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
  // A moment before the car and the ghost part: both in view.
  auto& recorder = e.service<replay::RunRecorder>();
  for (int i = 0; i < 60 * 30 && recorder.clockSeconds().value_or(0) < 7.0; ++i) drawFrame(e, renderer);
  replay::GhostCar* ghost = replay::GhostCar::current.get();
  if (!ghost || !ghost->run) {
    state.SkipWithError("no ghost in the second run");
    return;
  }
  if (state.range(0) == 0) ghost->run.reset();
  for (auto _ : state) drawFrame(e, renderer);
  state.counters["ghost shown"] = ghost->visible() ? 1 : 0;
}
BENCHMARK(BM_WindowedFrameGhost)->Arg(0)->Arg(1)->Iterations(120)->Repetitions(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime()->ReportAggregatesOnly(true);

}  // namespace
