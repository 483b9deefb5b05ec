#pragma once
// Files the player takes from the game or hands to it through the platform's
// own means, where it has them: in a browser, a download of bytes the game
// made and the page's file picker. The front end fills in the means; where
// there are none (the desktop today) `available()` is false and the game
// uses its own prompt. A picked file arrives between frames and waits here
// until the game takes it; its bytes are outside input, to be read under
// the same caps as a file from disk.
// One per engine: engine.service<engine::FileShare>().

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {

class FileShare final : public EngineService {
public:
  explicit FileShare(Engine&) {}

  struct Picked {
    std::string name;         ///< the file's own name, for messages only: never a path
    std::string bytes;        ///< at most its first maxBytes + 1
    std::uintmax_t size = 0;  ///< the whole file's size
  };

  /// The front end's means: offer `bytes` as a file called `name`, and let
  /// the player pick a file of the types `accept` (".json"), of which at
  /// most `maxBytes` + 1 bytes are handed over.
  std::function<void(const std::string& name, const std::string& bytes)> download;
  std::function<void(const std::string& accept, std::uintmax_t maxBytes)> openPicker;

  bool available() const { return static_cast<bool>(download) && static_cast<bool>(openPicker); }
  /// The front end hands over the file the player picked (replacing one not taken yet).
  void deliver(Picked file) { picked_ = std::move(file); }
  /// The file picked since the last take, if any.
  std::optional<Picked> take() {
    std::optional<Picked> out = std::move(picked_);
    picked_.reset();
    return out;
  }

private:
  std::optional<Picked> picked_;
};

}  // namespace engine
