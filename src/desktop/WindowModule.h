#pragma once
// The desktop front end seen from main: the three calls a windowed run makes,
// behind one C-linkage function. On the desktop the front end is a module of
// its own (stunt-drive-window.so, beside the game) that main opens only when a
// window is asked for, so a headless run loads none of SDL, GL or ImGui; the
// web build links it in.

namespace engine {
class Engine;
}

namespace desktop {

struct WindowOptions;
class DesktopSession;

struct WindowModule {
  /// The session with its window (DesktopSession::open); null when no window
  /// can open here.
  DesktopSession* (*open)(const WindowOptions& options);
  /// runWindowed in that session; the exit code.
  int (*run)(engine::Engine& engine, DesktopSession& session, const WindowOptions& options);
  /// Closes the window and SDL.
  void (*close)(DesktopSession* session);
};

}  // namespace desktop

/// The name main looks the entry point up by.
#define STUNT_WINDOW_MODULE_ENTRY "stuntDriveWindowModule"

extern "C" const desktop::WindowModule* stuntDriveWindowModule();
