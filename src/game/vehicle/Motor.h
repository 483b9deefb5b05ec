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
//         audio source on the motor's own object, set to minPitch; boostSnd =
//         a non-looping copy of boostLoopSnd on a child of its object; the
//         smoke's template emission rate; FOV = the gameplay camera.
// fixedUpdate, in this order:
//   1. health clamped to 0..1;
//   2. while boosting: throttle fully open, and the gauge burns
//      boostBurnRate x 5 per second of game time (through the time keeper's
//      inverse fixed-time factor, so no burn without a time keeper);
//   3. gauge clamped to 0..maxBoost;
//   4. an empty gauge takes a nitrous charge when GameConstant::nosCount is at
//      least 2: one fewer charge, the gauge at 1 (not maxBoost) and the HUD
//      counter updated;
//   5.-6. boosting = canBoost, ignition, health > 0, the car not held (the
//      game stopped it behind an offer), not crashing, gauge > 0, the boost
//      button held, and boostReleased (set in every step the button is up or
//      the boost is off) or still boosting; the start widens
//      the camera to 90 degrees over 3 s and shows the controller's boost
//      effect;
//   7. the end (button up or boosting off) narrows it back to 60 over 3 s
//      and hides the effect;
//   8. the boost loop plays while boosting; the one-shot voice plays
//      boostStart and boostEnd on the edges.
// update: no ignition, no load (targetPitch = 0); the engine sound follows the
//         load while the engine runs and is disabled when it does not; the
//         flames burn while boosting; below 0.7 health the smoke emits in
//         proportion to the damage.
//
// A refill from a charge in the step the gauge runs dry keeps the boost on
// with no gap: no end sound and no change of view. Without a gameplay
// controller (a vehicle outside the gameplay scene) the camera, the effect
// and the counter are left alone. Every boost start and end and every refill
// is logged with the gauge and the counter.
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
#include "platform/vehicle_kit/TimeKeeper.h"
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
  /// Damage smoke.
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

private:
  void makeBoostVoice();
  void startBoostView();
  void endBoostView();
  void playBoostSounds();
  float inverseFixedTimeFactor();

  engine::Ref<vehicle::TimeKeeper> timeKeeper_;  ///< the scene's, found when first needed
};
