#pragma once
// Picks the phone's ring tone each time the phone is shown: the first tone
// the very first time the game ever rings (remembered in "FirstTimeTone"
// across runs), the second tone ever after; then rings.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

class RandomRingTone : public engine::Component {
public:
  /// At least two: [0] the first-time tone, [1] the tone used afterwards.
  std::vector<std::shared_ptr<const engine::AudioClip>> Ringtones;

  void onEnable() override;
};
