/*
 * Turns the car's motion into sound at two rhythms. Physics steps time a flight and remember its
 * fall speed, so the first step that touches can size the thump. Frames work out skid and wind
 * targets from wheel slip and speed, and follow() eases each loop toward its own. Without a
 * vehicle found at start, no landing counts and both loops fade out.
 */
#include "platform/vehicle_kit/RoadSounds.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/VehicleRoot.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {
namespace {

/// A time scale this low is a game frozen behind a dialog.
constexpr float kFrozenScale = 0.01f;
/// Quieter than this, a loop is paused.
constexpr float kSilent = 1e-3f;

}  // namespace

void RoadSounds::start() {
  if (VehicleRoot* v = VehicleRoot::findTopmost(gameObject())) vehicle_ = *v;
}

void RoadSounds::fixedUpdate() {
  VehicleRoot* v = vehicle_.get();
  if (!v) return;
  const bool touching = !v->airborne() || v->bodyTouching();
  if (!touching) {
    airSeconds_ += engine().time().deltaTime();
    // Overwritten each airborne step, because the contact itself may already have changed the
    // velocity when touching is seen; rising counts as 0.
    fallSpeed_ = std::max(0.0f, -v->body().velocity().y);
    return;
  }
  if (airSeconds_ >= minAirSeconds && fallSpeed_ >= landingFromSpeed) {
    const float volume = landingVolume * std::clamp(fallSpeed_ / std::max(landingFullSpeed, 0.1f), 0.0f, 1.0f);
    ++landings_;
    lastLandingVolume_ = volume;
    if (engine::AudioSource* thump = landing.get(); thump && thump->clip) thump->playOneShot(thump->clip, volume);
  }
  // Cleared after short hops too, so their air times never add up to a landing.
  airSeconds_ = 0.0f;
  fallSpeed_ = 0.0f;
}

void RoadSounds::update() {
  const VehicleRoot* v = vehicle_.get();
  const engine::Time& time = engine().time();
  const bool running = v && time.timeScale() > kFrozenScale;
  skidLevel_ = 0.0f;
  windLevel_ = 0.0f;
  float speed = 0.0f;
  if (running) {
    speed = v->speed();
    if (speed > skidSpeedFrom) {
      float slip = 0.0f;
      for (const engine::Ref<Wheel>& w : v->wheels()) {
        if (const Wheel* wheel = w.get(); wheel && wheel->grounded()) slip = std::max(slip, wheel->slip());
      }
      // With the defaults, slip 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, so a level of 0.35.
      skidLevel_ = skidVolume * std::clamp((slip - slipFrom) / std::max(1.0f - slipFrom, 1e-3f), 0.0f, 1.0f);
    }
    const float share = speed / std::max(windFullSpeed, 0.1f);
    windLevel_ = windVolume * std::min(1.0f, share * share);
  }
  // Real time: the loops fade out even when the game stands still.
  const float dt = time.unscaledDeltaTime();
  if (engine::AudioSource* s = skid.get()) {
    s->pitch = 0.9f + 0.25f * std::min(1.0f, speed / 30.0f);
    follow(*s, skidLevel_, dt);
  }
  if (engine::AudioSource* s = wind.get()) {
    s->pitch = 0.8f + 0.5f * std::min(1.0f, speed / std::max(windFullSpeed, 0.1f));
    follow(*s, windLevel_, dt);
  }
}

void RoadSounds::follow(engine::AudioSource& source, float target, float dt) {
  // The clamp keeps a long frame from overshooting the target; at 60 frames per second the default
  // rate closes a fifth of the gap.
  source.volume += (target - source.volume) * std::clamp(easeRate * dt, 0.0f, 1.0f);
  // Both must be quiet: a loop still fading out plays on, and one starting from zero volume gets
  // started.
  if (target < kSilent && source.volume < kSilent) {
    source.volume = 0.0f;
    if (source.isPlaying()) source.pause();
  } else if (source.isPaused()) {
    source.unPause();
  } else if (!source.isPlaying()) {
    source.play();
  }
}

}  // namespace vehicle
