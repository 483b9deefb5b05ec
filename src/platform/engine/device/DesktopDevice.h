#pragma once
// The device on a Linux desktop. Addresses open through xdg-open, started
// with posix_spawn (never a shell) and never waited for: finished children
// are collected on later calls.

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/engine/Device.h"

namespace engine {

/// True for an address the game may hand to the desktop: an http://,
/// https:// or mailto: address (scheme in any case) with no control
/// characters. Anything else could make the opener run or read something
/// the game never meant to.
bool isOpenableAddress(std::string_view address);

class DesktopDevice final : public Device {
public:
  DesktopDevice();
  ~DesktopDevice() override;
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  /// Refuses, with a warning, an address isOpenableAddress rejects.
  void openURL(std::string_view url) override;
  void quit() override;
  bool quitRequested() const override;
  /// A desktop has no motor: logged at debug level.
  void vibrate() override;
  int systemMemoryMB() const override;
  int screenWidth() const override;
  int screenHeight() const override;
  float screenDpi() const override;
  std::string platformName() const override;
  std::string packageIdentifier() const override;
  std::string productName() const override;
  /// A size or dpi that is not positive is refused with a warning.
  void setScreenSize(int width, int height, float dpi) override;

  /// Openers started and not yet collected.
  std::size_t runningOpeners() const { return children_.size(); }

private:
  void reapFinished();

  bool quit_ = false;
  int memoryMB_ = 0;
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96.0f;
  std::vector<pid_t> children_;
};

}  // namespace engine
