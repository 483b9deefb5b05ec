#pragma once
// A particle emitter. The model holds what to emit and whether it is
// emitting; the renderer simulates and draws the particles themselves (in
// game time, so they freeze with the game). Headless runs keep only the state.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/render/Color.h"

namespace engine {

class ParticleSystem : public Component {
public:
  /// The renderer's look for it: "boost", "rain", "smoke", "celebration", "dust", ...
  std::string kind = "smoke";
  float emissionRate = 10.0f;   ///< particles per second of game time while playing
  int burstCount = 0;           ///< particles emitted at once when play() starts
  Color startColor = Color::white();
  float startSize = 0.5f;       ///< metres
  float startLifetime = 2.0f;   ///< seconds
  float startSpeed = 5.0f;      ///< metres per second
  float duration = 5.0f;        ///< seconds of one cycle
  bool loop = true;             ///< false: stops emitting after `duration`
  bool playOnAwake = true;

  /// Starts (or restarts) emitting from time 0.
  void play();
  /// Stops emitting; particles already out live out their lifetime.
  void stop();
  bool isPlaying() const { return playing_; }
  /// Game seconds since play(), wrapped to the cycle when looping.
  float time() const { return time_; }

  void start() override;
  void update() override;

private:
  bool playing_ = false;
  float time_ = 0.0f;
};

}  // namespace engine
