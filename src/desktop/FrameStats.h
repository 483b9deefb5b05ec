#pragma once
// Frame times of a windowed run, for --stats: the time from one frame to
// the next (what the player sees) and the work inside it before the buffer
// swap, each as median and 99th percentile.

#include <cstddef>
#include <string>
#include <vector>

namespace desktop {

class FrameStats {
public:
  /// Frames before this are not counted: start-up and shader builds.
  static constexpr std::size_t kWarmUpFrames = 30;
  /// A frame longer than this (milliseconds) misses 30 frames a second.
  static constexpr double kLateMs = 1000.0 / 30.0;

  /// One frame: seconds since the previous one, and seconds of work in it.
  void add(double interval, double work);
  std::size_t count() const { return intervals_.size(); }

  /// The p-th percentile (0..100) in milliseconds, or 0 with no frames.
  static double percentile(std::vector<double> values, double p);
  double intervalPercentile(double p) const { return percentile(intervals_, p); }
  double workPercentile(double p) const { return percentile(work_, p); }
  /// "frame time p50 4.1 ms, p99 6.3 ms, mean 4.2 ms (238 fps), 0 over 33 ms (0.0 a minute); work before swap
  /// p50 3.0 ms, p99 4.8 ms; 1200 frames"
  std::string summary() const;

private:
  std::size_t seen_ = 0;
  std::vector<double> intervals_;  ///< milliseconds
  std::vector<double> work_;       ///< milliseconds
};

}  // namespace desktop
