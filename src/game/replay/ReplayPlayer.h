#pragma once
// Gives a recorded run back to the game: from the first frame after play(),
// frame by frame, the recorded presses on the controls at the frame and
// phase they were made, and each physics step's driving inputs, written
// where the car reads them just before the step. Nothing else of the player
// reaches the game while it plays (the caller keeps the bot and the front
// end's input away). Build the gameplay scene right after play(), with the
// clocks and the ad service at the recording's start state, and let a
// ReplayClock give the frames their recorded lengths.

#include <cstddef>
#include <functional>
#include <memory>

#include "game/replay/RunRecording.h"
#include "platform/engine/Engine.h"

namespace replay {

class ReplayPlayer final : public engine::EngineService {
public:
  explicit ReplayPlayer(engine::Engine& engine) : engine_(engine) {}

  void play(std::shared_ptr<const RunRecording> recording);
  void stop();
  bool playing() const { return recording_ != nullptr; }
  /// Frames of the recording played so far.
  std::size_t framesPlayed() const { return frame_; }
  /// Called once, at the end of the recording's last frame.
  std::function<void()> onDone;

  void frameStarting() override;
  void beginFrame() override;
  void beforeFixedStep() override;
  void afterUpdate() override;
  void endFrame() override;

private:
  /// Gives back the events of this frame whose phase is in [first, last].
  void deliver(engine::FramePhase first, engine::FramePhase last);
  void give(const ControlEvent& e);

  engine::Engine& engine_;
  std::shared_ptr<const RunRecording> recording_;
  std::size_t frame_ = 0;
  std::size_t step_ = 0;
  std::size_t event_ = 0;  ///< first event of the current frame or later
};

}  // namespace replay
