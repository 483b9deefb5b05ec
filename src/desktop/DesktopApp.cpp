/*
 * Drives a whole run in an already opened window, one engine frame per pass of a single loop. Each
 * pass drains the SDL events, hands size and input to the engine, steps it, then feeds the sound
 * and draws the 3D scene with the 2D layers over it. The pass ends with the swap and the timing,
 * which sets the 3D resolution for the next pass. Reasons to stop only raise a flag, so the pass
 * that raises it still runs to its end.
 */
#include "desktop/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <spdlog/spdlog.h>

#include "desktop/AudioOutput.h"
#include "desktop/BrowserFrame.h"
#include "desktop/DesktopSession.h"
#include "desktop/Draw2D.h"
#include "desktop/FrameStats.h"
#include "desktop/ImGuiLayer.h"
#include "desktop/InputMapper.h"
#include "desktop/KeysOverlay.h"
#include "desktop/RenderScale.h"
#include "desktop/SceneRenderer.h"
#include "desktop/ScreenEffectPainter.h"
#include "desktop/Screenshot.h"
#include "desktop/UiRenderer.h"
#include "desktop/Window.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/input/KeysList.h"
#include "platform/engine/ProcessStats.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/QualitySettings.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Falls back to 96 when SDL cannot tell the display or its DPI; the negated comparison turns away
// NaN as well as zero and negative values.
float displayDpi(SDL_Window* window) {
  float dpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0.0f)) return 96.0f;
  return dpi;
}

// Sizes are laid out for a screen 720 high and scaled by its real height: at 1080, unit is 1.5 and
// the box is 390 by 69. A frame time of zero prints 0 fps instead of dividing by it.
void drawStats(ImDrawList& list, const UiRenderer& ui, glm::vec2 screen, double frameMs, const SceneRenderer::Stats& s) {
  const float unit = screen.y / 720.0f;
  const glm::vec2 min(10.0f * unit, 10.0f * unit), max(min + glm::vec2(260.0f, 46.0f) * unit);
  list.AddRectFilled(draw2d::iv(min), draw2d::iv(max), draw2d::pack({0, 0, 0, 0.5f}), 6.0f * unit);
  TextPainter::Style style;
  style.size = 14.0f;
  style.scale = unit;
  style.rich = false;
  style.color = {0.85f, 1.0f, 0.85f, 1.0f};
  const std::string text = fmt::format("{:.1f} ms  {:.0f} fps  3D at {:.0f}%\n{} draws  {} tris  {} particles", frameMs,
                                       frameMs > 0 ? 1000.0 / frameMs : 0.0, s.scale * 100.0f, s.drawCalls, s.triangles, s.particles);
  ui.text().draw(list, text, min + glm::vec2(8.0f, 5.0f) * unit, max, style);
}

}  // namespace

// The locals are destroyed in reverse order, so the UI renderer goes before the ImGui layer whose
// fonts it was given. The window belongs to the session and must outlive them all.
int runWindowed(engine::Engine& engine, DesktopSession& session, const WindowOptions& options) {
  Window& window = session.window();
  ImGuiLayer imgui(window);
  SceneRenderer renderer;
  // A screenshot shows every texture finished, however busy the machine.
  renderer.setWaitForTextures(!options.screenshotPath.empty());
  UiRenderer ui(imgui.fonts());
  InputMapper input(engine);
  AudioOutput audio;
  ScreenEffectPainter effects;
  FrameStats stats;
  auto& quality = engine.service<engine::QualitySettings>();
  // A screenshot shows the scene at its quality's resolution, however busy the machine.
  RenderScale renderScale(quality.qualityLevel(), options.screenshotPath.empty());

  window.show();
  engine.setFramesDrawn(true);
  // A run that starts in a level draws 3D in its very first frame: the 3D
  // passes' shaders are built before it. Otherwise the first frame is the
  // menu's, and they are built once it is on screen.
  bool warmedUp = false;
  if (engine::Camera::active(engine)) {
    renderer.warmUp(quality.qualityLevel());
    warmedUp = true;
  }

  // No real window measures zero, so the first pass always hands the engine and the input mapper
  // their screen size.
  glm::ivec2 lastSize(0);
  const engine::Scene* lastScene = nullptr;
  bool newScene = false;
  const auto runStart = Clock::now();
  auto previous = runStart;
  // Stands in for a measured interval until the first pass has ended.
  double lastInterval = 1.0 / 60.0;
  int exitCode = 0;
  bool quit = false;
  int framesRun = 0;
  double scaleSum = 0.0;
  float scaleLow = 1.0f;

  while (!quit) {
    const auto start = Clock::now();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (options.watchOnly) {
        if (event.type == SDL_QUIT || (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)) quit = true;
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) window.toggleFullscreen();
        continue;
      }
      switch (input.handle(event)) {
        case InputMapper::Command::Quit: quit = true; break;
        case InputMapper::Command::ToggleFullscreen: window.toggleFullscreen(); break;
        case InputMapper::Command::ToggleKeysOverlay: engine.service<engine::KeysList>().toggle(); break;
        case InputMapper::Command::None: break;
      }
    }
    // Read after the events, so a resize handled above reaches the engine before it steps.
    const glm::ivec2 size = window.size();
    if (size != lastSize) {
      engine.device().setScreenSize(size.x, size.y, displayDpi(window.sdl()));
      input.setScreenSize(glm::vec2(size));
      lastSize = size;
    }

    if (!options.watchOnly) input.beginFrame(static_cast<float>(lastInterval));
    engine.frame();
    // Checked after the step, since the scene can change within it. Only the address is compared,
    // and the null start makes the first scene count as new.
    if (&engine.activeScene() != lastScene) {
      lastScene = &engine.activeScene();
      newScene = true;
      audio.prepare(engine);
    }
    audio.pump(engine);

    const glm::ivec2 drawable = window.drawableSize();
    renderScale.setQuality(quality.qualityLevel());
    renderer.render(engine, drawable, renderScale.scale());
    imgui.begin();
    const glm::vec2 screen(size);
    effects.draw(imgui.background(), engine, screen);
    ui.draw(imgui.background(), engine, screen, {input.hovered(), input.pressed()});
    KeysOverlay::draw(imgui.foreground(), ui, screen, engine.service<engine::KeysList>().shown(),
                      engine.service<engine::Input>().lastDevice());
    // The time shown is the previous pass's, as this one has not ended; the draw counts are from
    // the render just done.
    if (options.stats) drawStats(imgui.foreground(), ui, screen, lastInterval * 1000.0, renderer.stats());
    imgui.end();

    // Captured before the swap, after which the back buffer's contents are undefined. The default
    // time of -1 is raised to 0, so the first frame qualifies.
    if (!options.screenshotPath.empty() && engine.time().time() >= std::max(options.screenshotAt, 0.0)) {
      const Screenshot shot = Screenshot::capture(drawable);
      exitCode = shot.savePng(options.screenshotPath) ? 0 : 1;
      quit = true;
    }
    // Wait for the GL to finish the frame when measuring, or a software GL
    // (llvmpipe) counts the work in whichever later frame flushes it; and
    // offscreen, where no display paces the swaps and frames would pile up.
    if (options.stats || window.offscreen()) glFinish();
    // Taken before the swap, so waiting for the display does not count as work.
    const double work = seconds(Clock::now() - start);
    window.swap();
    if (newScene && options.stats) {
      spdlog::info("First frame of scene '{}': {:.1f} ms of work, shown {:.0f} ms after start", lastScene->name(),
                   work * 1000.0, engine::process::millisecondsSinceStart());
    }
    // Kept because the flag is cleared here but still needed for the render scale below.
    const bool firstOfScene = newScene;
    newScene = false;
    // Once the first frame is on screen: the sound device opens, and the 3D
    // passes' shaders are compiled for the level to come.
    audio.start();
    if (!warmedUp) {
      renderer.warmUp(quality.qualityLevel());
      warmedUp = true;
    }
    handFrameToBrowser(engine);

    const auto now = Clock::now();
    // Runs from the end of one pass to the end of the next, so it includes the swap and any
    // browser wait: 5 ms of work at 60 Hz still gives about 16.7 ms.
    lastInterval = seconds(now - previous);
    previous = now;
    stats.add(lastInterval, work);
    // Passes true only for a frame that made draw calls and did not open a scene, as a scene's
    // first frame can carry one-off loading costs.
    renderScale.frame(lastInterval, renderer.stats().drawCalls > 0 && !firstOfScene);
    scaleSum += renderScale.scale();
    scaleLow = std::min(scaleLow, renderScale.scale());
    if (engine.quitRequested()) quit = true;
    // A limit of 0 ends the run after one frame; only a negative one turns it off.
    if (options.runSeconds >= 0 && seconds(now - runStart) >= options.runSeconds) quit = true;
    ++framesRun;
    if (options.runFrames > 0 && framesRun >= options.runFrames) quit = true;
  }

  if (options.stats) {
    spdlog::info("Desktop {}x{}: {}", lastSize.x, lastSize.y, stats.summary());
    spdlog::info("Render scale mean {:.2f}, lowest {:.2f}", framesRun > 0 ? scaleSum / framesRun : 1.0, scaleLow);
    spdlog::info("Peak memory {:.0f} MiB (windowed)", engine::process::peakResidentMiB());
  }
  spdlog::info("Window run ended after {} frames ({:.2f} s)", framesRun, seconds(Clock::now() - runStart));
  return exitCode;
}

}  // namespace desktop
