#pragma once
// How much of the window's resolution the 3D image is drawn at (the UI is
// always drawn at full resolution, so text stays sharp). Each quality level
// has a base scale; while the game cannot hold 30 frames a second the scale
// steps down, and when frames come fast again it climbs back to the base.
// A screenshot run keeps the base scale, so its image does not depend on how
// busy the machine was.

#include <cstddef>

namespace desktop {

class RenderScale {
public:
  static constexpr float kMin = 0.5f;
  static constexpr float kStep = 0.1f;
  /// Frames averaged before each decision.
  static constexpr std::size_t kWindow = 60;
  /// Slower than this on average (seconds) steps down: under 30 frames a second.
  static constexpr double kSlow = 1.0 / 30.0 * 0.92;
  /// Faster than this, three windows running, steps back up.
  static constexpr double kFast = 1.0 / 60.0 * 1.25;

  /// The base scale of a quality level (0 fastest).
  static float baseFor(int qualityLevel);

  explicit RenderScale(int qualityLevel, bool dynamic = true);

  /// A new quality level moves the base (and the scale to it).
  void setQuality(int qualityLevel);
  /// One frame's length in seconds, from the previous frame to this one.
  void frame(double seconds);
  float scale() const { return scale_; }
  float base() const { return base_; }

private:
  float base_;
  float scale_;
  bool dynamic_;
  int quality_;
  std::size_t count_ = 0;
  double sum_ = 0.0;
  int fastWindows_ = 0;
};

}  // namespace desktop
