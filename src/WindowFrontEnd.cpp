/*
 * Reaches the window front end through a table of functions, taken from a shared library loaded at
 * run time or linked in, as STUNT_WINDOW_MODULE decides at build time. load() wraps that table, or
 * returns null when there is none. open() must then succeed before run(), which hands the engine
 * and the session to the module; the destructor closes the session.
 */
#include "WindowFrontEnd.h"

#include <cassert>

#include <spdlog/spdlog.h>

#include "desktop/WindowModule.h"

#ifdef STUNT_WINDOW_MODULE
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#endif

namespace {

#ifdef STUNT_WINDOW_MODULE
/// The module's file name; the build puts it beside the game.
constexpr const char* kModuleFile = "stunt-drive-window.so";

const desktop::WindowModule* openModule() {
  std::error_code ec;
  // The link names the running executable, so the working directory does not matter: /opt/game/bin
  // gives /opt/game/stunt-drive-window.so.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    spdlog::warn("Cannot find where the game is ({}), so not its window front end; running headless", ec.message());
    return nullptr;
  }
  const std::string path = (self.parent_path() / kModuleFile).string();
  // The handle is never closed: the engine keeps objects the front end made
  // (their code is in the module) until the process ends.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    spdlog::warn("Cannot load the window front end: {}; running headless", dlerror());
    return nullptr;
  }
  using Entry = const desktop::WindowModule* (*)();
  // The cast is unchecked, so the module's entry must match Entry exactly.
  auto entry = reinterpret_cast<Entry>(dlsym(handle, STUNT_WINDOW_MODULE_ENTRY));
  if (!entry) {
    spdlog::warn("{} has no entry point {}; running headless", path, STUNT_WINDOW_MODULE_ENTRY);
    return nullptr;
  }
  return entry();
}
#else
const desktop::WindowModule* openModule() { return stuntDriveWindowModule(); }
#endif

}  // namespace

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::load() {
  const desktop::WindowModule* module = openModule();
  if (!module) return nullptr;
  return std::unique_ptr<WindowFrontEnd>(new WindowFrontEnd(*module));
}

WindowFrontEnd::~WindowFrontEnd() {
  if (session_) module_.close(session_);
}

bool WindowFrontEnd::open(const desktop::WindowOptions& options) {
  assert(!session_ && "the run's window is opened once");
  // On failure session_ stays null, and the destructor then closes nothing.
  session_ = module_.open(options);
  return session_ != nullptr;
}

int WindowFrontEnd::run(engine::Engine& engine, const desktop::WindowOptions& options) {
  assert(session_ && "run() needs the window open() made");
  return module_.run(engine, *session_, options);
}
