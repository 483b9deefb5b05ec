#pragma once
// Main's handle on the desktop front end. On the desktop it opens the window
// module beside the game only when a window is asked for: a headless run,
// the tests' and the level check's, never loads the window, sound or GPU
// libraries. The web build has the front end linked in.

#include <memory>

namespace engine {
class Engine;
}

namespace desktop {
struct WindowModule;
struct WindowOptions;
class DesktopSession;
}  // namespace desktop

class WindowFrontEnd {
public:
  /// The front end; null, with a log line saying why, when it cannot be
  /// loaded (the run then goes on headless).
  static std::unique_ptr<WindowFrontEnd> load();
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  /// Opens the run's window; false when no window can open here.
  bool open(const desktop::WindowOptions& options);
  /// Runs the engine in the open window until it quits; the exit code.
  int run(engine::Engine& engine, const desktop::WindowOptions& options);

private:
  explicit WindowFrontEnd(const desktop::WindowModule& module) : module_(module) {}
  const desktop::WindowModule& module_;
  desktop::DesktopSession* session_ = nullptr;
};
