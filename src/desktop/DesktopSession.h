#pragma once
// SDL's subsystems and the game's window with its GL context, for the length
// of a windowed run. Opened before the engine starts, so that a machine that
// cannot show a window falls back to a headless run, and the window that
// answered the question is the one the run uses (SDL's video and a GL
// context are costly to set up and are set up once).

#include <memory>

namespace desktop {

struct WindowOptions;
class Window;

class DesktopSession {
public:
  /// The session, its window hidden until the run shows it; null (with a log
  /// line) when no window with an OpenGL 3.3 context can open here.
  static std::unique_ptr<DesktopSession> open(const WindowOptions& options);
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  Window& window() { return *window_; }

private:
  DesktopSession();
  std::unique_ptr<Window> window_;
};

}  // namespace desktop
