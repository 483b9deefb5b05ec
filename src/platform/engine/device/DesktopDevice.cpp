#include "platform/engine/device/DesktopDevice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
extern char** environ;
#endif

namespace engine {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

bool hasControlCharacter(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return true;
    // U+0080..U+009F in UTF-8: terminals read some of them as escapes.
    if (c == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

#ifdef __EMSCRIPTEN__
// A page starts no processes: the browser opens the address in a new tab,
// detached from the game's page (noopener).
// clang-format off
EM_JS(void, stuntOpenInNewTab, (const char* address), {
  window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on
#else
// Owns the spawn attribute objects for one posix_spawnp call.
class SpawnSetup {
public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    // The opener reads nothing from the game's terminal and inherits none of
    // its files (the store, the log).
    posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
    // Its own process group, so that Ctrl-C in the game's terminal does not
    // close the browser; default signal handling and an empty mask.
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};
#endif

// A refused address is logged with its control bytes spelled out, so that it
// cannot break or forge log lines.
std::string printable(std::string_view text) {
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f) {
      constexpr char hex[] = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xf];
    } else {
      out += ch;
    }
  }
  return out;
}

int physicalMemoryMB() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) {
    spdlog::warn("Cannot read the size of the system memory; reporting 0 MB.");
    return 0;
  }
  const long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return static_cast<int>(std::min<long long>(megabytes, INT_MAX));
}

}  // namespace

bool isOpenableAddress(std::string_view address) {
  if (address.empty() || address.front() == '-' || hasControlCharacter(address)) return false;
  for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
    if (startsWithNoCase(address, scheme)) return address.size() > scheme.size();
  }
  return false;
}

DesktopDevice::DesktopDevice() : memoryMB_(physicalMemoryMB()) {}

DesktopDevice::~DesktopDevice() {
  // Never wait here: an opener still running is adopted by init when the
  // game exits.
  reapFinished();
}

void DesktopDevice::openURL(std::string_view url) {
  reapFinished();
  if (!isOpenableAddress(url)) {
    spdlog::warn("Refused to open the address '{}': only http, https and mailto addresses are opened.", printable(url));
    return;
  }
  std::string address(url);
#ifdef __EMSCRIPTEN__
  stuntOpenInNewTab(address.c_str());
#else
  char program[] = "xdg-open";
  std::array<char*, 3> argv{program, address.data(), nullptr};
  SpawnSetup setup;
  pid_t child = 0;
  const int rc = posix_spawnp(&child, program, setup.actions(), setup.attributes(), argv.data(), environ);
  if (rc != 0) {
    spdlog::warn("Cannot start xdg-open for '{}': {}", address, std::strerror(rc));
    return;
  }
  children_.push_back(child);
#endif
}

void DesktopDevice::reapFinished() {
  std::erase_if(children_, [](pid_t child) {
    int status = 0;
    const pid_t rc = waitpid(child, &status, WNOHANG);
    if (rc == 0) return false;
    if (rc == child && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
      spdlog::warn("xdg-open ended with status {}; the address may not have opened.", WEXITSTATUS(status));
    }
    // Finished, or no longer ours to wait for (ECHILD).
    return true;
  });
}

void DesktopDevice::quit() { quit_ = true; }
bool DesktopDevice::quitRequested() const { return quit_; }
void DesktopDevice::vibrate() { spdlog::debug("vibrate: no vibration motor on the desktop"); }
int DesktopDevice::systemMemoryMB() const { return memoryMB_; }
int DesktopDevice::screenWidth() const { return width_; }
int DesktopDevice::screenHeight() const { return height_; }
float DesktopDevice::screenDpi() const { return dpi_; }
std::string DesktopDevice::platformName() const {
#ifdef __EMSCRIPTEN__
  return "Web";
#else
  return "Linux";
#endif
}
std::string DesktopDevice::packageIdentifier() const { return "com.stuntdrive.game"; }
std::string DesktopDevice::productName() const { return "Stunt Drive"; }

void DesktopDevice::setScreenSize(int width, int height, float dpi) {
  if (width <= 0 || height <= 0 || !std::isfinite(dpi) || dpi <= 0.0f) {
    spdlog::warn("Ignored a screen size of {}x{} at {} dpi; keeping {}x{} at {} dpi.", width, height, dpi, width_,
                 height_, dpi_);
    return;
  }
  width_ = width;
  height_ = height;
  dpi_ = dpi;
}

}  // namespace engine
