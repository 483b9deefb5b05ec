/*
 * Gathers frame intervals and work times in milliseconds, paired in two lists, and derives
 * percentiles, the mean and the late count from them only when asked.
 */
#include "desktop/FrameStats.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace desktop {

void FrameStats::add(double interval, double work) {
  // Counted before the test, so frames 1 to 30 are dropped and the 31st is the first kept.
  if (++seen_ <= kWarmUpFrames) return;
  intervals_.push_back(interval * 1000.0);
  work_.push_back(work * 1000.0);
}

double FrameStats::percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  // Nearest rank, without interpolation: for 200 values p99 gives 0.99 * 199 = 197.01, so index
  // 197.
  const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
  const auto k = static_cast<std::size_t>(std::llround(rank));
  // Only the k-th value needs its sorted place; the reordering touches the by-value copy, not the
  // stored frames.
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
  return values[k];
}

std::string FrameStats::summary() const {
  if (intervals_.empty()) return "no frames counted";
  const double p50 = intervalPercentile(50), p99 = intervalPercentile(99);
  double total = 0;
  for (double ms : intervals_) total += ms;
  const double mean = total / static_cast<double>(intervals_.size());
  const auto late = std::count_if(intervals_.begin(), intervals_.end(), [](double ms) { return ms > kLateMs; });
  const double minutes = total / 60000.0;
  return fmt::format("frame time p50 {:.2f} ms, p99 {:.2f} ms, mean {:.2f} ms ({:.0f} fps), {} over {:.0f} ms ({:.1f} a minute); "
                     "work before swap p50 {:.2f} ms, p99 {:.2f} ms; {} frames",
                     p50, p99, mean, mean > 0 ? 1000.0 / mean : 0.0, late, kLateMs,
                     minutes > 0 ? static_cast<double>(late) / minutes : 0.0, workPercentile(50), workPercentile(99),
                     intervals_.size());
}

}  // namespace desktop
