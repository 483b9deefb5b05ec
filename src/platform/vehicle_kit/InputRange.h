#pragma once
// Driver inputs and loads are fractions: anything outside 0..1 is pinned to
// its end, and a value that is not a finite number reads as none at all.

#include <algorithm>
#include <cmath>

namespace vehicle {

inline float clamp01(float v) { return std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f); }

}  // namespace vehicle
