#pragma once
// The save cannot be used now: another program holds the file locked, this
// user may not read it, or its folder takes no files and it cannot be read
// as it is (or is not there). The file is left untouched; the game can play
// on with a store in memory.

#include <stdexcept>
#include <string>

namespace engine {

class StoreUnavailable : public std::runtime_error {
public:
  explicit StoreUnavailable(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
