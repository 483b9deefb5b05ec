#pragma once
// Independent jobs shared among a few threads while the caller waits: a
// level's road meshes, the renderer's merged meshes. Each job writes only
// its own result, so the outcome is the same however the work fell. In the
// page (no threads), or with no thread to be had, the caller does them all.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace engine {

/// Runs job(0) .. job(count - 1), each once, on up to `mostThreads` threads
/// (the caller's included), and returns when all are done. When jobs throw,
/// the first exception caught is thrown again here, once all have ended.
template <class Job>
void sideBySide(std::size_t count, const Job& job, std::size_t mostThreads = 8) {
#ifdef __EMSCRIPTEN__
  for (std::size_t i = 0; i < count; ++i) job(i);
#else
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min({mostThreads, cores, count});
  std::atomic<std::size_t> next{0};
  std::mutex failedGuard;
  std::exception_ptr failed;
  const auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      try {
        job(i);
      } catch (...) {
        const std::lock_guard<std::mutex> lock(failedGuard);
        if (!failed) failed = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  if (threads > 1) helpers.reserve(threads - 1);
  try {
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No thread to be had: the ones started and this one share it all.
  }
  work();
  for (std::thread& t : helpers) t.join();
  if (failed) std::rethrow_exception(failed);
#endif
}

}  // namespace engine
