/*
 * Chooses the 3D image's scale from the quality level and, when dynamic, from mean frame times
 * over fixed windows.
 */
#include "desktop/RenderScale.h"

#include <algorithm>

namespace desktop {

float RenderScale::baseFor(int qualityLevel) {
  // Stretching a smaller image up costs a full-screen pass itself, so only
  // the lowest level starts below full size.
  return qualityLevel <= 0 ? 0.7f : 1.0f;
}

RenderScale::RenderScale(int qualityLevel, bool dynamic)
    : base_(baseFor(qualityLevel)), scale_(base_), dynamic_(dynamic), quality_(qualityLevel) {}

void RenderScale::setQuality(int qualityLevel) {
  // Setting the same level again must not undo the steps taken so far.
  if (qualityLevel == quality_) return;
  quality_ = qualityLevel;
  base_ = baseFor(qualityLevel);
  scale_ = base_;
  count_ = 0;
  sum_ = 0.0;
  fastWindows_ = 0;
}

void RenderScale::frame(double seconds) {
  if (!dynamic_) return;
  sum_ += std::max(seconds, 0.0);
  if (++count_ < kWindow) return;
  const double mean = sum_ / static_cast<double>(count_);
  count_ = 0;
  sum_ = 0.0;
  // The margin absorbs rounding left by repeated steps of 0.1.
  if (mean > kSlow && scale_ > kMin + 1e-4f) {
    scale_ = std::max(kMin, scale_ - kStep);
    fastWindows_ = 0;
  } else if (mean < kFast && scale_ < base_ - 1e-4f) {
    // Climbing needs three fast windows in a row, 180 frames, while one slow window steps down.
    if (++fastWindows_ >= 3) {
      scale_ = std::min(base_, scale_ + kStep);
      fastWindows_ = 0;
    }
  } else {
    fastWindows_ = 0;
  }
}

}  // namespace desktop
