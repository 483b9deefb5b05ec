#pragma once
// Freezes the game while the list of keys (engine::KeysList, F1) is on
// screen, as a dialog does: the race clock, the car and the stunt timers
// wait while the player reads. When the list closes, the time scale it
// found comes back (1, or the slow motion of a stunt) unless something else
// set the time scale meanwhile: a dialog that froze the game itself, or the
// resume button that already let it go, keeps what it set.

#include <cstdint>

#include "platform/engine/Component.h"

class KeysListPause : public engine::Component {
public:
  void update() override;
  void onDisable() override;

private:
  void release();

  bool holding_ = false;             ///< the list froze the game and nobody has set the scale since
  double heldScale_ = 1.0;           ///< the time scale to give back
  std::uint64_t setsWhenFrozen_ = 0;  ///< Time::timeScaleSets() right after freezing
};
