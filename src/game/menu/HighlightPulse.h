#pragma once
// A highlight that breathes while it is shown: it swells and fades a little,
// on real time, so a control it surrounds draws the eye even with the game
// clock slowed. Starts from rest each time it is shown.

#include "platform/engine/Component.h"

class HighlightPulse : public engine::Component {
public:
  float beatsPerSecond = 1.2f;
  float swell = 0.06f;  ///< scale added at the top of a beat
  float fade = 0.45f;   ///< share of the alpha lost at the bottom of a beat

  void onEnable() override;
  void update() override;

private:
  double startedAt_ = 0.0;
  float alpha_ = 1.0f;  ///< the image's own alpha
  bool haveAlpha_ = false;
};
