#include "desktop/Window.h"

#include <cstdlib>
#include <stdexcept>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

namespace desktop {
namespace {

bool hasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // a page always has its canvas
#else
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
#endif
}

}  // namespace

void Window::chooseVideoDriver() {
#ifdef __EMSCRIPTEN__
  // The frame loop gives the browser its turn itself (BrowserFrame.h); SDL's
  // own waits (at a swap, in a delay) would come through calls that Asyncify
  // does not follow.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
#endif
  // An explicit SDL_VIDEODRIVER wins (SDL reads the variable before the hint).
  if (!hasDisplay()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

Window::Window(const Options& options) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    chooseVideoDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  offscreen_ = driver && std::string(driver) == "offscreen";

#ifdef __EMSCRIPTEN__
  // A browser gives WebGL 2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas to the browser window (CSS); SDL follows that
  // size and draws at the device's pixel ratio.
  flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) throw std::runtime_error(std::string("SDL window: ") + SDL_GetError());
  fullscreen_ = options.fullscreen;

  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    throw std::runtime_error("OpenGL context: " + reason);
  }
  SDL_GL_MakeCurrent(window_, context_);
#ifndef __EMSCRIPTEN__  // in a page the browser paces the frames (BrowserFrame.h)
  if (options.vsync && SDL_GL_SetSwapInterval(1) != 0) {
    spdlog::debug("No vsync: {}", SDL_GetError());
  }
#endif
  if (options.hidden) return;
  spdlog::info("Window {}x{} on {} ({}; {})", options.width, options.height, driver ? driver : "?",
               reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
}

glm::ivec2 Window::size() const {
  glm::ivec2 s;
  SDL_GetWindowSize(window_, &s.x, &s.y);
  return s;
}

glm::ivec2 Window::drawableSize() const {
  glm::ivec2 s;
  SDL_GL_GetDrawableSize(window_, &s.x, &s.y);
  return s;
}

void Window::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    spdlog::warn("Cannot change fullscreen: {}", SDL_GetError());
    return;
  }
  fullscreen_ = on;
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace desktop
