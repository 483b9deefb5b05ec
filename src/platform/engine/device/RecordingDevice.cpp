/*
 * Stands in for a real device by storing calls in memory, where they can be read back. quit() only
 * raises a flag, and addresses are appended unchecked.
 */
#include "platform/engine/device/RecordingDevice.h"

namespace engine {

void RecordingDevice::openURL(std::string_view url) { openedUrls.emplace_back(url); }
void RecordingDevice::quit() { quit_ = true; }
bool RecordingDevice::quitRequested() const { return quit_; }
void RecordingDevice::vibrate() { ++vibrations; }
int RecordingDevice::systemMemoryMB() const { return memoryMB; }
int RecordingDevice::screenWidth() const { return width_; }
int RecordingDevice::screenHeight() const { return height_; }
float RecordingDevice::screenDpi() const { return dpi_; }
std::string RecordingDevice::platformName() const { return "Linux"; }
std::string RecordingDevice::packageIdentifier() const { return "com.stuntdrive.game"; }
std::string RecordingDevice::productName() const { return "Stunt Drive"; }

// Stores the values as given, zero and negative ones included, while DesktopDevice refuses those
// and keeps its old size.
void RecordingDevice::setScreenSize(int width, int height, float dpi) {
  width_ = width;
  height_ = height;
  dpi_ = dpi;
}

}  // namespace engine
