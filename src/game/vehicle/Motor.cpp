#include "game/vehicle/Motor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

void Motor::start() {
  vp = vehicle::VehicleRoot::findTopmost(gameObject());
  snd = gameObject().getComponent<engine::AudioSource>();
  if (snd) snd->pitch = minPitch;
}

void Motor::fixedUpdate() {
  // The health clamp, the nitrous burn and refill, the boost test and the
  // boost sounds are added with the boost feature.
}

void Motor::update() {
  if (!ignition) targetPitch = 0.0f;
  engine::AudioSource* source = snd.get();
  if (!source) return;
  if (ignition && health > 0.0f) {
    source->setEnabled(true);
    const engine::Time& time = engine().time();
    const float dt = time.deltaTime();
    const float wear = 1.0f - health;
    source->pitch = lerp(source->pitch, lerp(minPitch, maxPitch, targetPitch), 20.0f * dt) +
                    std::sin(static_cast<float>(time.time()) * 200.0f * wear) * wear * 0.1f * damagePitchWiggle;
    source->volume = lerp(source->volume, 0.3f + 0.7f * targetPitch, 20.0f * dt);
  } else {
    source->setEnabled(false);
  }
}
