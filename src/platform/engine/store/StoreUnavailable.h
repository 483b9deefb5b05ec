#pragma once
// The save file is there but cannot be used now: another program holds it
// locked, or this user may not read it. The file is left untouched; the game
// can play on with a store in memory.

#include <stdexcept>
#include <string>

namespace engine {

class StoreUnavailable : public std::runtime_error {
public:
  explicit StoreUnavailable(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
