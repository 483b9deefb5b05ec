#include "desktop/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace desktop {

RenderScale::Bounds RenderScale::boundsFor(int qualityLevel) {
  // Stretching a smaller image up costs a full-screen pass itself, so only
  // the lowest level starts below full size; below half the picture blurs
  // more than a dropped frame hurts.
  if (qualityLevel <= 0) return {0.5f, 0.7f};
  return {0.5f, 1.0f};
}

RenderScale::RenderScale(int qualityLevel, bool dynamic)
    : bounds_(boundsFor(qualityLevel)), scale_(bounds_.ceiling), dynamic_(dynamic), quality_(qualityLevel) {}

void RenderScale::setQuality(int qualityLevel) {
  if (qualityLevel == quality_) return;
  quality_ = qualityLevel;
  bounds_ = boundsFor(qualityLevel);
  scale_ = bounds_.ceiling;
  restart();
  fastWindows_ = 0;
}

void RenderScale::restart() {
  count_ = late_ = 0;
  sum_ = longest_ = 0.0;
}

void RenderScale::frame(double seconds, bool scene3D) {
  if (!dynamic_ || !scene3D) return;
  seconds = std::max(seconds, 0.0);
  sum_ += seconds;
  longest_ = std::max(longest_, seconds);
  if (seconds > kBudget) ++late_;
  if (++count_ < kWindow) return;
  const double mean = sum_ / static_cast<double>(count_);
  const bool slow = mean > kBudget * kSlowShare || late_ >= kLateFrames;
  const bool fast = mean < kBudget * kFastShare && longest_ < kBudget * kSlowShare;
  restart();
  if (slow) {
    fastWindows_ = 0;
    // The 3D pass costs about as the pixels drawn, the square of the scale:
    // aim the step at the size that would have fit, at least one step.
    const double target = kBudget * kSlowShare * 0.9;
    const float fit = scale_ * static_cast<float>(std::sqrt(std::min(target / mean, 1.0)));
    scale_ = std::max(bounds_.floor, std::min(scale_ - kStepDown, fit));
  } else if (fast) {
    if (++fastWindows_ >= kFastWindows) {
      scale_ = std::min(bounds_.ceiling, scale_ + kStepUp);
      fastWindows_ = 0;
    }
  } else {
    fastWindows_ = 0;
  }
}

}  // namespace desktop
