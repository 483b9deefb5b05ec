/*
 * Turns an exception caught in a callback into an error line in the log.
 */
#include "platform/engine/Guard.h"

#include <exception>
#include <typeinfo>

#include <spdlog/spdlog.h>

#include "platform/engine/Ref.h"

namespace engine {

void reportCurrentException(std::string_view className, std::string_view callback) {
  try {
    // Needs an exception being handled; without one this ends the program.
    throw;
  } catch (const std::exception& e) {
    spdlog::error("{}.{}: {} ({})", className, callback, e.what(), demangledName(typeid(e)));
  } catch (...) {
    spdlog::error("{}.{}: unknown exception", className, callback);
  }
}

}  // namespace engine
