#pragma once
// Writes run recordings off the frame. A worker thread encodes each one and
// writes it whole (a temporary file beside it, synced, renamed over it: a
// reader finds the old file or the new one, never a part) while the game
// goes on; what was to follow a write (a best time stored once its run is
// safely on disk) runs on the main thread at the start of a later frame.
// Writes are made one at a time, in the order they were asked for.
//
// A clean shutdown (the engine going) waits for every write asked for and
// runs what follows each. In a page, which has no threads here, the file is
// written at once, into the page's memory, which the page keeps after the
// frame; what follows still runs at the next frame's start.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/replay/RunRecording.h"
#include "platform/engine/Engine.h"

namespace replay {

class RecordingWriter final : public engine::EngineService {
public:
  /// What follows a write, on the main thread: `error` is empty when the
  /// file was written whole.
  using Then = std::function<void(const std::string& error)>;

  explicit RecordingWriter(engine::Engine&) {}
  ~RecordingWriter() override;

  /// Starts the worker thread now (a scene load is the place), so that the
  /// first write's frame does not pay for it.
  void prepare();
  /// Writes `recording` to `file`, making its folder when it is missing.
  void write(std::filesystem::path file, std::shared_ptr<const RunRecording> recording, Then then = {});
  /// Waits for every write asked for, then runs what follows each.
  void finishAll();
  /// Writes asked for whose `then` has not run yet.
  std::size_t pending() const;

  void beginFrame() override;
  void shutdown() override { finishAll(); }

private:
  struct Job {
    std::filesystem::path file;
    std::shared_ptr<const RunRecording> recording;
    Then then;
    std::string error;
  };
  static void writeNow(Job& job);
  void work();
  /// Runs the `then` of the writes done so far.
  void deliver();

  mutable std::mutex mutex_;
  std::condition_variable wake_;      ///< the worker: a job, or the end
  std::condition_variable finished_;  ///< finishAll(): a job done
  std::deque<Job> queue_;
  std::vector<Job> done_;
  std::size_t writing_ = 0;  ///< jobs taken by the worker, not yet in done_
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace replay
