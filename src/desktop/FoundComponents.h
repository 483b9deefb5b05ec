#pragma once
// The active components of one type in the engine's scenes, as
// Engine::findObjectsOfType<T>() lists them, found again only when the
// engine's structure changed: the front end asks for its renderers, lights
// and effects every frame, and a level's thousands of standing pieces
// should not be walked each time.

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace desktop {

template <class T>
class FoundComponents {
public:
  const std::vector<T*>& in(const engine::Engine& engine) {
    if (&engine != engine_ || engine.structureVersion() != version_) {
      list_ = engine.findObjectsOfType<T>();
      engine_ = &engine;
      version_ = engine.structureVersion();
    }
    return list_;
  }

private:
  const engine::Engine* engine_ = nullptr;
  std::uint64_t version_ = 0;
  std::vector<T*> list_;
};

}  // namespace desktop
