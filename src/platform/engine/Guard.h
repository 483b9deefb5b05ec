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

/// Same guard, for callers whose name is costly to make (a demangled class
/// name): `name()` runs only when something was thrown.
template <class NameFn, class Fn>
void guardedLazy(NameFn&& name, std::string_view callback, Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
  } catch (...) {
    reportCurrentException(name(), callback);
  }
}

}  // namespace engine
