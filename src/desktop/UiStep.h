#pragma once
// The UI library's step for a frame. It must be above zero, but the clock it
// is measured with can stand still between two frames: a coarse
// performance.now() in a browser, or a browser running on virtual time,
// hands out the same reading twice. Such a frame moves the UI's clock on by
// a tenth of a millisecond instead.

namespace desktop {

/// Seconds a frame that took no measurable time moves the UI's clock on.
inline constexpr float kMinUiStep = 1e-4f;

/// `measured` when it is above zero, else kMinUiStep (NaN included).
constexpr float positiveUiStep(float measured) { return measured > 0.0f ? measured : kMinUiStep; }

}  // namespace desktop
