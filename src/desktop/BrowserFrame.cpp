#include "desktop/BrowserFrame.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/replay/GhostCar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Store.h"
#include "platform/engine/Transform.h"
#include "platform/engine/file/FileShare.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiHitTest.h"

namespace {

engine::Engine* pageEngine = nullptr;

// The page script (web/shell.html) defines Module.stuntPage.
// clang-format off
EM_ASYNC_JS(void, stuntNextAnimationFrame, (), {
  if (Module.stuntPage) Module.stuntPage.frameDone();
  await new Promise(resolve => requestAnimationFrame(resolve));
  if (Module.stuntPage) Module.stuntPage.frameStarts();
});
/// The gravity direction the device reports, in screen axes (x right, y up,
/// z out of the screen, 1 g long), into out[0..2]; false when there is none.
EM_JS(int, stuntDeviceGravity, (float* out), {
  const g = Module.stuntPage && Module.stuntPage.gravity();
  if (!g) return 0;
  HEAPF32[(out >> 2) + 0] = g[0];
  HEAPF32[(out >> 2) + 1] = g[1];
  HEAPF32[(out >> 2) + 2] = g[2];
  return 1;
});
/// The game has quit: the page says so (a page cannot close itself).
EM_JS(void, stuntGameClosed, (), {
  if (Module.stuntPage) Module.stuntPage.closed();
});
/// Offers `length` bytes at `bytes` as a download called `name` (a Blob).
EM_JS(void, stuntDownload, (const char* name, const char* bytes, int length), {
  if (Module.stuntPage) Module.stuntPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length));
});
/// Opens the page's file picker for `accept`; the page hands the file back
/// through stunt_file_picked, at most `maxBytes` + 1 of its bytes.
EM_JS(void, stuntPickFile, (const char* accept, double maxBytes), {
  if (Module.stuntPage) Module.stuntPage.pickFile(UTF8ToString(accept), maxBytes);
});
// clang-format on

/// The page's download and file picker are the game's way to share files.
void offerPageFiles(engine::Engine& engine) {
  auto& share = engine.service<engine::FileShare>();
  if (share.available()) return;
  share.download = [](const std::string& name, const std::string& bytes) {
    stuntDownload(name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
  };
  share.openPicker = [](const std::string& accept, std::uintmax_t maxBytes) {
    stuntPickFile(accept.c_str(), static_cast<double>(maxBytes));
  };
}

}  // namespace

// What the page (and a test driving it) may ask the game between frames.
extern "C" {

/// The running scene's name, or "" before the first frame.
EMSCRIPTEN_KEEPALIVE const char* stunt_scene_name() {
  return pageEngine ? pageEngine->activeScene().name().c_str() : "";
}

/// Where the active UI object `name` is on the page: its centre in CSS pixels
/// from the canvas's top-left into out[0..1]; false when no active object has
/// that name or it is not on a canvas. With `pressable`, also false unless a
/// press at that centre would land on the object (nothing covers it and it is
/// interactable).
EMSCRIPTEN_KEEPALIVE int stunt_widget_center(const char* name, float* out, int pressable) {
  if (!pageEngine || !name) return 0;
  const engine::GameObject* object = pageEngine->find(name);
  if (!object) return 0;
  const engine::Canvas* canvas = engine::Canvas::rootOf(*object);
  if (!canvas) return 0;
  const engine::Device& device = pageEngine->device();
  const glm::vec2 screen(static_cast<float>(device.screenWidth()), static_cast<float>(device.screenHeight()));
  const float scale = canvas->scaleFactor(screen);
  const glm::vec2 centre = engine::RectTransform::computeRect(*object, canvas->canvasSize(screen)).center() * scale;
  if (pressable) {
    const engine::UiHitTest::Hit hit = engine::UiHitTest::pick(*pageEngine, screen, centre);
    if (!hit || &hit.widget->gameObject() != object) return 0;
  }
  out[0] = centre.x;
  out[1] = screen.y - centre.y;
  return 1;
}

/// The words the active UI Text `name` shows, or "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* stunt_text(const char* name) {
  const engine::GameObject* object = pageEngine && name ? pageEngine->find(name) : nullptr;
  const engine::Text* text = object ? object->getComponent<engine::Text>() : nullptr;
  return text ? text->text.c_str() : "";
}

/// The saved whole number `key`, or `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE int stunt_store_int(const char* key, int fallback) {
  return pageEngine && key ? pageEngine->store().getInt(key, fallback) : fallback;
}

/// The saved number `key` (a best time, say), or `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE float stunt_store_float(const char* key, float fallback) {
  return pageEngine && key ? pageEngine->store().getFloat(key, fallback) : fallback;
}

/// Whether the level's ghost is drawn this frame, and where, into out[0..2].
EMSCRIPTEN_KEEPALIVE int stunt_ghost(float* out) {
  const replay::GhostCar* ghost = pageEngine ? replay::GhostCar::current.get() : nullptr;
  if (!ghost || !ghost->visible() || !ghost->gameObject().activeInHierarchy()) return 0;
  const glm::vec3 at = ghost->transform().position();
  out[0] = at.x;
  out[1] = at.y;
  out[2] = at.z;
  return 1;
}

/// The file the player picked in the page's picker: its name (for
/// messages), `length` bytes of it at `bytes` (at most the cap asked for,
/// plus one) and its whole `size`. The game reads it at its next frame.
EMSCRIPTEN_KEEPALIVE void stunt_file_picked(const char* name, const char* bytes, int length, double size) {
  if (!pageEngine || !name || length < 0 || (!bytes && length > 0) || !(size >= 0)) return;
  pageEngine->service<engine::FileShare>().deliver(
      {name, std::string(bytes, static_cast<std::size_t>(length)), static_cast<std::uintmax_t>(size)});
}

}  // extern "C"
#endif

namespace desktop {

void handFrameToBrowser([[maybe_unused]] engine::Engine& engine) {
#ifdef __EMSCRIPTEN__
  // After a quit the loop ends and the engine goes: the page asks it nothing more.
  pageEngine = engine.quitRequested() ? nullptr : &engine;
  if (!pageEngine) stuntGameClosed();
  if (pageEngine) offerPageFiles(engine);
  stuntNextAnimationFrame();
  float g[3];
  if (stuntDeviceGravity(g)) engine.service<engine::Input>().setAcceleration(glm::vec3(g[0], g[1], g[2]));
#endif
}

}  // namespace desktop
