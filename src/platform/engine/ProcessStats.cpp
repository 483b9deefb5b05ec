/*
 * Reports the process's age from a steady clock and its peak memory from getrusage.
 */
#include "platform/engine/ProcessStats.h"

#include <chrono>

#include <sys/resource.h>

namespace engine::process {
namespace {

// Set during static initialisation, so ages don't count from the first call.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

double millisecondsSinceStart() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
}

double peakResidentMiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

}  // namespace engine::process
