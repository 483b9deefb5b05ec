#pragma once
// How much of the window's resolution the 3D image is drawn at (the UI is
// always drawn at full resolution, so text stays sharp). The quality level
// sets the bounds: a ceiling the scale starts at and returns to, and a floor
// it never goes below. Between them the scale follows the frame time, so
// that a slow machine (two cores, a phone) keeps 30 frames a second:
//   - down at once when a window of frames runs slow on average, or when
//     several of its frames miss the 30 fps budget, by a step that grows
//     with how far over the budget the window ran (not before the window's
//     end: a step in a level's first frames would allocate a near-full-size
//     image while the level's memory peaks);
//   - up one small step only after several windows in a row ran well inside
//     the budget, so that the scale does not swing between two sizes
//     (the gap between the two thresholds is the hysteresis);
//   - only frames that drew the 3D scene count: a loading screen or a menu
//     of UI alone says nothing of what the scene costs, and must not raise
//     the scale the next drive then has to bring down again.
// A screenshot run keeps the ceiling, so its image does not depend on how
// busy the machine was.

#include <cstddef>

namespace desktop {

class RenderScale {
public:
  struct Bounds {
    float floor;
    float ceiling;
  };
  /// Frames looked at before each decision.
  static constexpr std::size_t kWindow = 20;
  /// The frame time the scale keeps to, seconds: 30 frames a second.
  static constexpr double kBudget = 1.0 / 30.0;
  /// A window whose mean is over this share of the budget steps down...
  static constexpr double kSlowShare = 0.75;
  /// ...and so does one with this many frames over the budget.
  static constexpr std::size_t kLateFrames = 2;
  /// A window whose mean is under this share of the budget, and none of
  /// whose frames came near it, counts toward a step up.
  static constexpr double kFastShare = 0.5;
  static constexpr std::size_t kFastWindows = 3;
  /// The smallest step down, and the step up.
  static constexpr float kStepDown = 0.1f;
  static constexpr float kStepUp = 0.05f;

  /// The bounds of a quality level (0 fastest).
  static Bounds boundsFor(int qualityLevel);

  explicit RenderScale(int qualityLevel, bool dynamic = true);

  /// A new quality level moves the bounds (and the scale to the ceiling).
  void setQuality(int qualityLevel);
  /// One frame's length in seconds, from the previous frame to this one;
  /// `scene3D` false for a frame whose 3D the scale did not shape (none
  /// drawn, or a new scene's first), which is left out.
  void frame(double seconds, bool scene3D = true);
  float scale() const { return scale_; }
  const Bounds& bounds() const { return bounds_; }

private:
  void restart();

  Bounds bounds_;
  float scale_;
  bool dynamic_;
  int quality_;
  std::size_t count_ = 0;
  std::size_t late_ = 0;
  double sum_ = 0.0;
  double longest_ = 0.0;
  std::size_t fastWindows_ = 0;
};

}  // namespace desktop
