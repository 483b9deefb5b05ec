#pragma once
// Internal to the tween module: what a tween moves. begin() reads the start
// value when the tween begins; write() sets the value for an eased progress
// (atEnd: write the exact end value). Both return false when the value can no
// longer be reached (a throwing getter or setter), which ends the tween.

namespace tween {

class TweenTrack {
public:
  virtual ~TweenTrack() = default;
  virtual bool begin() = 0;
  virtual bool write(float eased, bool atEnd) = 0;
};

}  // namespace tween
