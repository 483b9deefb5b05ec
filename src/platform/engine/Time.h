#pragma once
// The engine's clocks. Game time is real time scaled by the time scale;
// physics steps are a fixed length of game time.

#include <cstdint>

namespace engine {

class Time {
public:
  /// Everything the frame loop keeps between frames: a replay starts its
  /// run from the clocks the recorded run started from.
  struct State {
    double gameTime = 0, realTime = 0;
    double timeScale = 1;
    double fixedDelta = 0.02;
    double accumulator = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t stepCount = 0;
  };
  State state() const {
    return {gameTime_, realTime_, timeScale_, fixedDelta_, accumulator_, frameCount_, stepCount_};
  }
  /// Takes the clocks to `s`; call outside a frame.
  void restore(const State& s);

  /// Seconds of game time since the engine started.
  double time() const { return gameTime_; }
  /// Seconds of real time since the engine started.
  double unscaledTime() const { return realTime_; }
  /// Game seconds of this frame; inside a physics step, the fixed step.
  float deltaTime() const { return inFixedStep_ ? static_cast<float>(fixedDelta_) : static_cast<float>(gameDelta_); }
  /// Real seconds of this frame.
  float unscaledDeltaTime() const { return static_cast<float>(realDelta_); }
  /// Real seconds of this frame, exactly as the frame loop took them.
  double unscaledDeltaSeconds() const { return realDelta_; }
  float fixedDeltaTime() const { return static_cast<float>(fixedDelta_); }
  void setFixedDeltaTime(double seconds);
  float timeScale() const { return static_cast<float>(timeScale_); }
  /// Negative values are clamped to 0.
  void setTimeScale(double scale);
  /// Counts every setTimeScale call, so a component that changed the scale
  /// can tell whether anyone has set it since (and leave theirs alone).
  std::uint64_t timeScaleSets() const { return timeScaleSets_; }
  std::uint64_t frameCount() const { return frameCount_; }
  std::uint64_t physicsStepCount() const { return stepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  /// Longest real frame the loop accepts; longer frames are cut to this.
  static constexpr double kMaxRealDelta = 1.0 / 3.0;
  /// At most this many physics steps per frame; the rest of the backlog is dropped.
  static constexpr int kMaxStepsPerFrame = 8;

private:
  friend class Engine;
  double gameTime_ = 0, realTime_ = 0;
  double gameDelta_ = 0, realDelta_ = 0;
  double timeScale_ = 1;
  std::uint64_t timeScaleSets_ = 0;
  double fixedDelta_ = 0.02;
  double accumulator_ = 0;
  std::uint64_t frameCount_ = 0;
  std::uint64_t stepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
