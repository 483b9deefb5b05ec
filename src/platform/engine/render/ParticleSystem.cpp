/*
 * Keeps a cycle clock that update() advances by the engine's delta time only while playing_ is
 * set.
 */
#include "platform/engine/render/ParticleSystem.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace engine {

void ParticleSystem::play() {
  playing_ = true;
  time_ = 0.0f;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::start() {
  if (playOnAwake) play();
}

void ParticleSystem::update() {
  if (!playing_) return;
  time_ += engine().time().deltaTime();
  if (time_ < duration) return;
  if (loop && duration > 0.0f) {
    // Carries the overshoot into the next cycle: with duration 5, a time of 5.2 continues at 0.2.
    time_ = std::fmod(time_, duration);
  } else {
    time_ = duration;
    playing_ = false;
  }
}

}  // namespace engine
