#pragma once
// A handle to one running tween, returned by TweenSystem when the tween is
// created and used to finish setting it up:
//
//   auto id = TweenSystem::of(*this)
//                 .valueInt(getCoins, setCoins, coins + 2000, 1.3f)
//                 .setOnUpdate([this] { showCoins(); })
//                 .id();
//
// The handle is a weak one: once the tween has ended (or its scene is gone)
// every setter does nothing and running() is false. Keep the id, not the
// handle, to kill the tween later.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/tween/Ease.h"

namespace engine {
class Object;
}

namespace tween {

/// Identifies a tween within its scene; 0 is no tween.
using TweenId = std::uint64_t;

class TweenPool;

class Tween {
public:
  Tween() = default;
  Tween(std::weak_ptr<TweenPool> pool, TweenId id) : pool_(std::move(pool)), id_(id) {}

  TweenId id() const { return id_; }
  /// Not yet ended, killed or cut short by the loss of its target.
  bool running() const;

  /// The easing curve; Ease::OutQuad unless set.
  Tween& setEase(Ease curve);
  /// Seconds (of the tween's clock) before it begins and reads its start value.
  Tween& setDelay(float seconds);
  /// Multiplies the clock for this tween only: 0.3 makes a 1 s tween take 3.33 s.
  /// Negative or NaN values are taken as 0 (the tween holds still).
  Tween& setTimeScale(float scale);
  /// Real (unscaled) time instead of game time: keeps running while the game is slowed or paused.
  Tween& setUseRealTime(bool real = true);
  /// Called after the value is written, every frame the tween runs, the last one included.
  Tween& setOnUpdate(std::function<void()> fn);
  /// Called once after the last update; not called when killed or cut short.
  Tween& setOnComplete(std::function<void()> fn);
  /// Ties the tween to an object: it ends quietly once that object is destroyed,
  /// and killTarget(object) ends it. Transform tweens are tied to their transform.
  Tween& setTarget(engine::Object& target);

private:
  std::weak_ptr<TweenPool> pool_;
  TweenId id_ = 0;
};

}  // namespace tween
