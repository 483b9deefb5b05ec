#pragma once
#include <stdexcept>
#include <string>

namespace engine {

/// Thrown when code uses a Ref that is null or whose target was destroyed.
class MissingReference : public std::runtime_error {
public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine
