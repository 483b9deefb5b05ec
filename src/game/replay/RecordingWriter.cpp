/*
 * Passes each recording through `queue_`, the worker thread and `done_`, so that encoding and disk
 * work stay off the caller's thread except in a page, where `write()` does both itself. `mutex_`
 * guards the two containers, `writing_` and `stopping_`, and is released during the slow write.
 * `beginFrame()` and `finishAll()` both end in `deliver()`, which runs the callbacks on the thread
 * that calls it.
 */
#include "game/replay/RecordingWriter.h"

#include <spdlog/spdlog.h>

#include "game/replay/ReplayFile.h"
#include "platform/engine/Guard.h"

namespace replay {

RecordingWriter::~RecordingWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker finishes the queue before it ends: no file asked for is lost.
  if (worker_.joinable()) worker_.join();
  if (!done_.empty()) spdlog::warn("{} recording(s) written at exit without what was to follow them", done_.size());
}

// The folder's error code is dropped because a missing folder makes the write itself fail. An
// empty `error` means success to `then`, so a failure without a message gets one here.
void RecordingWriter::writeNow(Job& job) {
  std::error_code ec;
  if (!job.file.parent_path().empty()) std::filesystem::create_directories(job.file.parent_path(), ec);
  if (!ReplayFile::write(job.file, *job.recording, job.error) && job.error.empty()) job.error = "not written";
}

void RecordingWriter::prepare() {
#ifndef __EMSCRIPTEN__
  std::lock_guard lock(mutex_);
  if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
#endif
}

void RecordingWriter::write(std::filesystem::path file, std::shared_ptr<const RunRecording> recording, Then then) {
  Job job{std::move(file), std::move(recording), std::move(then), {}};
#ifdef __EMSCRIPTEN__
  writeNow(job);
  std::lock_guard lock(mutex_);
  done_.push_back(std::move(job));
#else
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
  }
  wake_.notify_one();
#endif
}

void RecordingWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Keeps the job counted while it is in neither container, so `finishAll()` cannot return
    // during its write.
    ++writing_;
    lock.unlock();
    writeNow(job);
    lock.lock();
    --writing_;
    done_.push_back(std::move(job));
    finished_.notify_all();
  }
}

std::size_t RecordingWriter::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + writing_ + done_.size();
}

void RecordingWriter::beginFrame() { deliver(); }

void RecordingWriter::finishAll() {
  {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return queue_.empty() && writing_ == 0; });
  }
  deliver();
}

void RecordingWriter::deliver() {
  std::vector<Job> done;
  {
    std::lock_guard lock(mutex_);
    if (done_.empty()) return;
    // Taken out under the lock but run without it: a `then` that calls `write()` would otherwise
    // deadlock on `mutex_`.
    done.swap(done_);
  }
  for (Job& job : done) {
    if (job.then) engine::guarded("RecordingWriter", "after a write", [&] { job.then(job.error); });
  }
}

}  // namespace replay
