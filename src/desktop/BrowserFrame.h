#pragma once
// Where the frame loop meets a web page. On the desktop the loop owns the
// thread and the swaps pace it, so this does nothing. In a browser the page
// must have the thread back after every frame, to show the frame and to hand
// in input, so the loop gives it back here and resumes at the next animation
// frame (the web build is linked with Asyncify, which lets the wait unwind to
// the browser and come back). On the way the page keeps the saves written in
// the frame (IndexedDB) and hands over the phone's tilt.

namespace engine {
class Engine;
}

namespace desktop {

/// After each frame: returns at the browser's next animation frame, with the
/// saves of the frame on their way to IndexedDB and the device tilt (when the
/// browser reports one) fed to the engine's input. At once on the desktop.
void handFrameToBrowser(engine::Engine& engine);

}  // namespace desktop
