#pragma once
// The frame lengths of a recorded run, one a tick, so that a replay's frames
// last exactly what the recorded run's did (after its last, 1/60 s each).

#include <cstddef>
#include <vector>

#include "platform/engine/Clock.h"

namespace replay {

class ReplayClock final : public engine::Clock {
public:
  explicit ReplayClock(std::vector<double> frameSeconds) : frames_(std::move(frameSeconds)) {}
  double tick() override { return next_ < frames_.size() ? frames_[next_++] : 1.0 / 60.0; }

private:
  std::vector<double> frames_;
  std::size_t next_ = 0;
};

}  // namespace replay
