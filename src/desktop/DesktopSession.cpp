#include "desktop/DesktopSession.h"

#include <algorithm>
#include <exception>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "desktop/DesktopApp.h"
#include "desktop/Window.h"

namespace desktop {

DesktopSession::DesktopSession() = default;

DesktopSession::~DesktopSession() {
  window_.reset();
  SDL_Quit();
}

std::unique_ptr<DesktopSession> DesktopSession::open(const WindowOptions& options) {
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
