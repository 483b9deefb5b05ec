#include "desktop/DesktopSession.h"

#include <algorithm>
#include <exception>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "desktop/DesktopApp.h"
#include "desktop/Window.h"

namespace desktop {
namespace {

/// Keeps big blocks (painted textures, sound clips, the GL's buffers) out of
/// the allocator's heaps. glibc raises its mmap threshold to the size of each
/// big block freed, so after the first texture upload blocks of that size
/// come from per-thread heaps, which keep the memory once the block is
/// freed: 3-4 MiB of a windowed run's peak. A fixed threshold (the default's
/// starting value) gives each big block back when it is freed.
void keepBigBlocksOutOfTheHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession() {
  window_.reset();
  SDL_Quit();
}

std::unique_ptr<DesktopSession> DesktopSession::open(const WindowOptions& options) {
  keepBigBlocksOutOfTheHeap();
  Window::chooseVideoDriver();
  // Fingers arrive as finger events; SDL's mouse copies of them would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    spdlog::info("No window can open here: SDL video: {}", SDL_GetError());
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<DesktopSession> session(new DesktopSession());
  try {
    Window::Options wo;
    wo.width = std::clamp(options.width, 64, 16384);
    wo.height = std::clamp(options.height, 64, 16384);
    wo.fullscreen = options.fullscreen;
    // A screenshot run goes as fast as it can: no waiting for the display.
    wo.vsync = options.screenshotPath.empty();
    wo.hidden = true;
    session->window_ = std::make_unique<Window>(wo);
  } catch (const std::exception& e) {
    spdlog::info("No window can open here: {}", e.what());
    return nullptr;  // the session's destructor quits SDL
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) spdlog::info("No game controllers: {}", SDL_GetError());
  return session;
}

}  // namespace desktop
