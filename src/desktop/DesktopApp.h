#pragma once
// The desktop front end's entry point: a window that runs the engine frame
// by frame and draws it, feeds it the keyboard, mouse, touch screen and game
// controllers, and plays its sound. With no display it renders offscreen
// (SDL's offscreen driver through EGL), which is what screenshots and the
// render tests use.

#include <string>

namespace engine {
class Engine;
}

namespace desktop {

struct WindowOptions {
  int width = 1280;   ///< pixels
  int height = 720;   ///< pixels
  bool fullscreen = false;
  /// Where to save a PNG of the frame at game time `screenshotAt`; the run
  /// then ends with 0 (1 when the file cannot be written).
  std::string screenshotPath;
  double screenshotAt = -1;  ///< seconds of game time; below 0: the first frame
  /// Logs frame time p50 / p99 on exit and shows it in a corner.
  bool stats = false;
  /// Ends the run (with 0) after this many seconds of real time; below 0:
  /// runs until the game or the player quits.
  double runSeconds = -1;
  /// Ends the run (with 0) after this many frames; 0: no frame limit.
  int runFrames = 0;
  /// A replay is watched: the keyboard, mouse, pads and touches reach the
  /// game not at all (closing the window, Escape and F11 still work).
  bool watchOnly = false;
};

class DesktopSession;

/// Runs the engine in the session's window (opened with DesktopSession::open
/// from the same options) until it quits. Returns the exit code.
int runWindowed(engine::Engine& engine, DesktopSession& session, const WindowOptions& options);

}  // namespace desktop
