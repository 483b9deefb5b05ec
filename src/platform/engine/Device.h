#pragma once
// What the game asks of the device it runs on.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Device {
public:
  virtual ~Device() = default;

  /// Opens a web or mail address in the user's program for it. Never blocks.
  virtual void openURL(std::string_view url) = 0;
  /// Asks the program to end after the current frame.
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  virtual void vibrate() = 0;
  virtual int systemMemoryMB() const = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  virtual float screenDpi() const = 0;
  /// "Linux", "Android", ...
  virtual std::string platformName() const = 0;
  virtual std::string packageIdentifier() const = 0;
  virtual std::string productName() const = 0;
  /// The desktop front end tells the device its window size.
  virtual void setScreenSize(int width, int height, float dpi) = 0;
};

}  // namespace engine
