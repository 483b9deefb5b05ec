#pragma once
// The abstract base of every vehicle motor. The vehicle kit's concrete motors
// (a combustion engine, a hover motor) derive from it and compute the drive,
// the effective throttle and the engine load; this base owns what every motor
// shares: ignition and health, the engine sound's pitch and volume, damage
// smoke and the nitrous boost.
//
// Its three operations are the engine's start(), fixedUpdate() and update().
// A concrete motor calls Motor::start() and Motor::fixedUpdate() before its
// own work, and Motor::update() after it.
//
// start:  vp = the topmost vehicle root among the motor's ancestors; snd = the
//         audio source on the motor's own object, set to minPitch.
// update: no ignition, no load (targetPitch = 0); the engine sound follows the
//         load while the engine runs and is disabled when it does not.
//
// The engine-sound component a vehicle template may carry reads ignition,
// health, minPitch, maxPitch and damagePitchWiggle, so these stay public.

#include <memory>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/vehicle_kit/VehicleRoot.h"

class Motor : public engine::Component {
protected:
  /// The vehicle this motor drives.
  engine::Ref<vehicle::VehicleRoot> vp;

public:
  /// Engine running. A low-gravity zone switches it off, and no game code
  /// switches it on again.
  bool ignition = true;
  /// Power multiplier of the concrete motors.
  float power = 1.0f;
  /// Throttle response: pedal 0..1 to effective throttle.
  engine::AnimationCurve inputCurve = engine::AnimationCurve::easeInOut(0.0f, 0.0f, 1.0f, 1.0f);

protected:
  /// Effective throttle, computed by the concrete motors.
  float actualInput = 0.0f;
  /// Engine sound: the audio source on the motor's own object.
  engine::Ref<engine::AudioSource> snd;

public:
  float minPitch = 1.0f;  ///< engine sound pitch at load 0
  float maxPitch = 2.0f;  ///< engine sound pitch at load 1
  /// Engine load 0..1, computed by the concrete motors; drives the engine
  /// sound and the load meter.
  float targetPitch = 0.0f;

protected:
  float pitchFactor = 0.0f;  ///< engine speed share, for the concrete motors
  float airPitch = 0.0f;     ///< free-revving load in the air, for the concrete motors

  // The nitrous rules (burning and refilling the gauge, the boost test, the
  // boost sounds and the camera's field of view) come with the boost
  // feature; until then the fields below keep their initial values.
public:
  bool canBoost = true;
  /// Boost is on in this physics step.
  bool boosting = false;
  /// The gauge, 0..maxBoost after each physics step.
  float boost = 1.0f;

private:
  bool boostReleased = false;  ///< the boost may start again
  bool boostPrev = false;      ///< boosting of the previous physics step

public:
  /// Extra power while boosting, by the vehicle's absolute forward speed
  /// (metres per second): the combustion motor multiplies its drive by 1 +
  /// this curve's value.
  engine::AnimationCurve boostPowerCurve = engine::AnimationCurve::easeInOut(0.0f, 0.1f, 50.0f, 0.2f);
  float maxBoost = 1.0f;        ///< gauge capacity
  float boostBurnRate = 0.01f;  ///< burn factor
  engine::Ref<engine::AudioSource> boostLoopSnd;  ///< looping boost sound

private:
  engine::Ref<engine::AudioSource> boostSnd;  ///< one-shot boost sound, a copy of boostLoopSnd

public:
  std::shared_ptr<const engine::AudioClip> boostStart;  ///< played once when a boost starts
  std::shared_ptr<const engine::AudioClip> boostEnd;    ///< played once when a boost ends
  std::vector<engine::Ref<engine::ParticleSystem>> boostParticles;  ///< boost flames
  /// Share of the engine braking the concrete motors apply, 0..1.
  float strength = 1.0f;
  /// Engine health 0..1.
  float health = 1.0f;
  /// Amplitude of the damaged engine's pitch wobble.
  float damagePitchWiggle = 0.0f;
  /// Damage smoke (the damage rules come with the boost feature too).
  engine::Ref<engine::ParticleSystem> smoke;

private:
  float initialSmokeEmission = 0.0f;  ///< smoke emission rate of the template

public:
  /// The gameplay camera whose field of view the boost changes.
  engine::Ref<engine::Camera> FOV;

private:
  bool isBoostFOV = false;  ///< the wide view has been asked for and not yet taken back

public:
  void start() override;
  void fixedUpdate() override;
  void update() override;

protected:
  Motor() = default;
};
