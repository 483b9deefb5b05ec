/*
 * Turns the state of the vehicle and its motor into a volume and a pitch for each looping engine
 * recording. start() looks both up once; update() eases engine speed and load toward their present
 * values, weighs each layer against its neighbours of the same load kind, then plays or pauses its
 * source. The eased values last from frame to frame, so a gear change is heard as a glide.
 */
#include "platform/vehicle_kit/motors/EngineSound.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "game/vehicle/Motor.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vehicle_kit/Transmission.h"
#include "platform/vehicle_kit/VehicleRoot.h"

namespace vehicle {
namespace {

// Moves a share of the remaining gap, capped at the whole of it so that a long frame lands on the
// target instead of overshooting: at rate 12, a 0.02 s frame covers 24% of the gap.
float ease(float from, float to, float rate, float dt) { return from + (to - from) * std::clamp(rate * dt, 0.0f, 1.0f); }

/// Quieter than this, a layer is paused: the mixer has nothing to add up.
constexpr float kSilent = 1e-3f;

}  // namespace

void EngineSound::start() {
  if (VehicleRoot* v = VehicleRoot::findTopmost(gameObject())) vehicle_ = *v;
  if (Motor* m = gameObject().getComponentInParent<Motor>()) motor_ = *m;
}

float EngineSound::rpmTarget(const VehicleRoot& vehicle, const Motor& motor) const {
  const Transmission* trans = vehicle.transmission();
  // Off the ground the wheels no longer hold the engine back: it revs with the pedal.
  if (!trans || vehicle.airborne()) return std::clamp(motor.targetPitch, 0.0f, 1.0f);
  return std::clamp(trans->rpm(vehicle), 0.0f, 1.0f);
}

void EngineSound::update() {
  const VehicleRoot* vehicle = vehicle_.get();
  const Motor* motor = motor_.get();
  const bool running = vehicle && motor && motor->ignition && motor->health > 0.0f;
  const float dt = engine().time().deltaTime();
  // With the engine off, both values stay where they were; the gain below is what silences the
  // layers.
  if (running) {
    rpm_ = ease(rpm_, rpmTarget(*vehicle, *motor), rpmRate, dt);
    load_ = ease(load_, motor->boosting ? 1.0f : std::clamp(vehicle->accelInput(), 0.0f, 1.0f), loadRate, dt);
  }

  const float rpm = idleRpm + (redlineRpm - idleRpm) * rpm_;
  float wobble = 1.0f;
  // Wear makes the wobble both faster and deeper: at health 0.5 the pitch swings by 5% times
  // damagePitchWiggle.
  if (running && motor->health < 1.0f) {
    const float wear = 1.0f - motor->health;
    wobble += std::sin(static_cast<float>(engine().time().time()) * 200.0f * wear) * wear * 0.1f * motor->damagePitchWiggle;
  }

  for (std::size_t i = 0; i < layers.size(); ++i) {
    engine::AudioSource* source = layers[i].source.get();
    if (!source) continue;
    // The nearest layer speeds below and above: the weight falls from 1 at
    // this layer's own speed to 0 at its neighbours' (equal power, so the
    // sum stays as loud through a crossfade).
    float below = layers[i].rpm, above = layers[i].rpm;
    // A bound still equal to the layer's own rpm means no neighbour on that side; the weight then
    // stays 1, so the outermost layers carry on past their speeds.
    for (const Layer& other : layers) {
      if (other.underLoad != layers[i].underLoad) continue;
      if (other.rpm < layers[i].rpm && (below == layers[i].rpm || other.rpm > below)) below = other.rpm;
      if (other.rpm > layers[i].rpm && (above == layers[i].rpm || other.rpm < above)) above = other.rpm;
    }
    // With layers at 1000 and 3000 and the engine at 2000, both weigh cos(45 degrees) = 0.707, and
    // the squares add up to 1.
    float weight = 1.0f;
    if (rpm < layers[i].rpm && below < layers[i].rpm) {
      weight = std::cos(glm::half_pi<float>() * std::clamp((layers[i].rpm - rpm) / (layers[i].rpm - below), 0.0f, 1.0f));
    } else if (rpm > layers[i].rpm && above > layers[i].rpm) {
      weight = std::cos(glm::half_pi<float>() * std::clamp((rpm - layers[i].rpm) / (above - layers[i].rpm), 0.0f, 1.0f));
    }
    const float loadShare = std::sqrt(layers[i].underLoad ? load_ : 1.0f - load_);
    const float gain = running ? std::clamp(volume, 0.0f, 1.0f) * weight * loadShare : 0.0f;
    source->volume = gain;
    source->pitch = std::clamp(rpm / std::max(layers[i].rpm, 1.0f) * wobble, 0.25f, 3.0f);
    if (gain < kSilent) {
      if (source->isPlaying()) source->pause();
    } else if (source->isPaused()) {
      source->unPause();
    } else if (!source->isPlaying()) {
      source->play();
    }
  }
}

void EngineSound::onDisable() {
  for (Layer& layer : layers) {
    if (engine::AudioSource* source = layer.source.get()) source->stop();
  }
}

}  // namespace vehicle
