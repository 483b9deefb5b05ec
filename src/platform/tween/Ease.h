#pragma once
// Easing curves for tweens: each maps progress 0..1 to eased progress, with
// ease(e, 0) == 0 and ease(e, 1) == 1 (the overshooting curves pass outside
// 0..1 on the way).
//
// The library's default easing is Ease::OutQuad (fast start, gentle stop):
// every tween that does not choose an easing uses it. Camera moves, field of
// view changes and count-ups all read well with it, since they respond at once
// and settle without a jolt.

namespace tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InOutSine,
  OutBack,
};

/// The easing a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress; `t` is clamped to 0..1 first.
float ease(Ease curve, float t);

}  // namespace tween
