#pragma once
// The guard around every callback: an exception is logged with the class and
// callback name, and the frame goes on.

#include <string_view>
#include <utility>

namespace engine {

/// Logs the exception being handled as "<className>.<callback>: <what>".
void reportCurrentException(std::string_view className, std::string_view callback);

template <class Fn>
void guarded(std::string_view className, std::string_view callback, Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
  } catch (...) {
    reportCurrentException(className, callback);
  }
}

}  // namespace engine
