#pragma once
// Gives a recorded run back to the game: from the first frame after play(),
// frame by frame, the recorded presses on the controls at the frame and
// phase they were made (a press made by a component's update or late update,
// such as a key on a dialog, right after that component's callback), and
// each physics step's driving inputs, written
// where the car reads them just before the step. Nothing else of the player
// reaches the game while it plays (the caller keeps the bot and the front
// end's input away). Build the gameplay scene right after play(), with the
// clocks and the ad service at the recording's start state, and let a
// ReplayClock give the frames their recorded lengths.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "game/replay/RunRecording.h"
#include "platform/engine/Engine.h"

namespace replay {

class ReplayPlayer final : public engine::EngineService {
public:
  explicit ReplayPlayer(engine::Engine& engine) : engine_(engine) {}
  ~ReplayPlayer() override;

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
  /// After each component's callback in a frame with presses made from one.
  void afterCallback(engine::Component& c);
  bool given(std::size_t event) const;


  engine::Engine& engine_;
  std::shared_ptr<const RunRecording> recording_;
  std::size_t frame_ = 0;
  std::size_t step_ = 0;
  std::size_t event_ = 0;  ///< first event of the current frame or later
  /// Events of this frame already given back by their presser's callback.
  std::vector<std::size_t> givenAtPresser_;
  bool hooked_ = false;
};

}  // namespace replay
