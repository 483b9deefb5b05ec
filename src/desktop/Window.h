#pragma once
// The game's SDL window with its OpenGL 3.3 core context (the GLES 3 subset is
// all the renderer uses). With no display, SDL's offscreen driver renders the
// same frames through EGL, so screenshots work on a headless machine.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace desktop {

class Window {
public:
  struct Options {
    int width = 1280;   ///< pixels
    int height = 720;   ///< pixels
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  ///< opened hidden, until show()
    std::string title = "Stunt Drive";
  };

  /// Opens the window and makes its context current; throws std::runtime_error
  /// with SDL's reason when the window or the context cannot be made.
  explicit Window(const Options& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size in window coordinates (mouse and UI).
  glm::ivec2 size() const;
  /// Size of the framebuffer in pixels (the viewport and screenshots).
  glm::ivec2 drawableSize() const;
  bool fullscreen() const { return fullscreen_; }
  void setFullscreen(bool on);
  void toggleFullscreen() { setFullscreen(!fullscreen_); }
  /// True when this window renders with no display (SDL's offscreen driver).
  bool offscreen() const { return offscreen_; }
  void show();
  void swap();

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }

  /// Chooses the offscreen video driver when there is no display, so that
  /// SDL_Init finds something to open. Call before SDL's video starts.
  static void chooseVideoDriver();

private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool offscreen_ = false;
};

}  // namespace desktop
