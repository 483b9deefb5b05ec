#pragma once
// A device for tests: opens nothing, and records what the game asked of it.
// Names are the desktop's; the screen starts at 1280x720, 96 dpi.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Device.h"

namespace engine {

class RecordingDevice final : public Device {
public:
  /// Every address passed to openURL, in order, whether or not the desktop
  /// would open it.
  std::vector<std::string> openedUrls;
  int vibrations = 0;
  int memoryMB = 4096;

  void openURL(std::string_view url) override;
  void quit() override;
  bool quitRequested() const override;
  void vibrate() override;
  int systemMemoryMB() const override;
  int screenWidth() const override;
  int screenHeight() const override;
  float screenDpi() const override;
  std::string platformName() const override;
  std::string packageIdentifier() const override;
  std::string productName() const override;
  void setScreenSize(int width, int height, float dpi) override;

private:
  bool quit_ = false;
  int width_ = 1280;
  int height_ = 720;
  float dpi_ = 96.0f;
};

}  // namespace engine
