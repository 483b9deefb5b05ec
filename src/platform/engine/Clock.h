#pragma once
// Where the frame loop gets real time from.

#include <chrono>
#include <cmath>

namespace engine {

class Clock {
public:
  virtual ~Clock() = default;
  /// Real seconds since the previous call (the first call returns the nominal step).
  virtual double tick() = 0;
};

/// Deterministic clock for headless runs and tests: every frame lasts `step`.
class SimulatedClock final : public Clock {
public:
  explicit SimulatedClock(double step = 1.0 / 60.0) : step_(step) {}
  double tick() override { return step_; }
  void setStep(double step) { step_ = step; }

private:
  double step_;
};

/// The wall clock, for windowed play.
class SystemClock final : public Clock {
public:
  double tick() override {
    const auto now = std::chrono::steady_clock::now();
    if (!started_) {
      started_ = true;
      last_ = now;
      return 1.0 / 60.0;
    }
    const double dt = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    // Whole microseconds: a run's recording keeps each frame's length
    // exactly, in a few bytes.
    return std::round(dt * 1e6) / 1e6;
  }

private:
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
