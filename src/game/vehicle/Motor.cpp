#include "game/vehicle/Motor.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "game/gameplay/GamePlayScript_Handler.h"
#include "game/state/GameConstant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace {

float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// Field of view of the gameplay camera while boosting and after, degrees.
constexpr float kBoostFieldOfView = 90.0f;
constexpr float kNormalFieldOfView = 60.0f;
/// Seconds of game time the view takes to widen or narrow.
constexpr float kFieldOfViewSeconds = 3.0f;
/// The burn is tuned per 0.01 s physics step: 0.05 x the inverse fixed-time
/// factor x 50 steps a second comes to 5 x boostBurnRate per game second.
constexpr float kBurnPerStep = 0.05f;
/// Below this health the engine smokes.
constexpr float kSmokeHealth = 0.7f;

GamePlayScript_Handler* controller() { return GamePlayScript_Handler::gph.get(); }

}  // namespace

void Motor::start() {
  vp = vehicle::VehicleRoot::findTopmost(gameObject());
  snd = gameObject().getComponent<engine::AudioSource>();
  if (snd) snd->pitch = minPitch;
  if (boostLoopSnd) makeBoostVoice();
  if (smoke) initialSmokeEmission = smoke->emissionRate;
  if (GamePlayScript_Handler* c = controller(); c && c->mainCamera) FOV = c->mainCamera->getComponent<engine::Camera>();
}

void Motor::makeBoostVoice() {
  // The one-shots get a voice of their own, so an edge sound never cuts the loop.
  const engine::AudioSource& loop = *boostLoopSnd;
  engine::GameObject& loopObject = loop.gameObject();
  auto hold = engine().holdAwakes();  // set up before it wakes, as a copied template would be
  engine::GameObject& copy = loopObject.scene().createObject(loopObject.name() + " One-shot", loopObject);
  copy.setTag(loopObject.tag());
  copy.transform().setLocalPosition({0, 0, 0});
  copy.transform().setLocalRotation(glm::quat(1, 0, 0, 0));
  auto& voice = copy.addComponent<engine::AudioSource>();
  voice.clip = loop.clip;
  voice.volume = loop.volume;
  voice.pitch = loop.pitch;
  voice.mute = loop.mute;
  voice.playOnAwake = loop.playOnAwake;
  voice.loop = false;
  boostSnd = voice;
}

float Motor::inverseFixedTimeFactor() {
  if (!timeKeeper_) {
    vehicle::TimeKeeper* keeper = vehicle::TimeKeeper::find(engine());
    if (!keeper) return 0.0f;
    timeKeeper_ = *keeper;
  }
  return timeKeeper_->invFixedTimeFactor();
}

void Motor::fixedUpdate() {
  health = std::clamp(health, 0.0f, 1.0f);
  vehicle::VehicleRoot* root = vp.get();
  if (!root) return;  // a motor with no vehicle to drive has nothing to boost
  vehicle::VehicleRoot& v = *root;
  if (boosting) {
    v.throttleInput = 1.0f;
    boost -= boostBurnRate * engine().time().timeScale() * kBurnPerStep * inverseFixedTimeFactor();
  }
  boost = std::clamp(boost, 0.0f, std::max(maxBoost, 0.0f));

  // The last charge on the counter is the one being burnt, so it never refills.
  if (boost <= 0.0f && GameConstant::nosCount > 1) {
    --GameConstant::nosCount;
    boost = 1.0f;
    if (GamePlayScript_Handler* c = controller(); c && c->boostText) c->boostText->text = std::to_string(GameConstant::nosCount);
    spdlog::info("Nitrous charge used at {:.1f} s: gauge refilled to 1, counter {}", engine().time().time(),
                 GameConstant::nosCount);
  }

  boostPrev = boosting;
  boosting = canBoost && ignition && health > 0.0f && !v.held && !v.crashing() && boost > 0.0f &&
             (boostReleased || boosting) && v.boostButton;
  if (boosting) {
    boostReleased = false;
    if (!isBoostFOV) startBoostView();
  }
  if (!v.boostButton || !boosting) {
    boostReleased = true;
    endBoostView();
  }

  if (boosting != boostPrev) {
    spdlog::info("Boost {} at {:.1f} s: gauge {:.2f}, counter {}", boosting ? "on" : "off", engine().time().time(), boost,
                 GameConstant::nosCount);
  }
  if (boostLoopSnd && boostSnd) playBoostSounds();
}

void Motor::startBoostView() {
  if (FOV) tween::TweenSystem::of(*this).fieldOfView(*FOV, kBoostFieldOfView, kFieldOfViewSeconds);
  isBoostFOV = true;
  if (GamePlayScript_Handler* c = controller(); c && c->boostEffect) c->boostEffect->setActive(true);
}

void Motor::endBoostView() {
  if (isBoostFOV && FOV) tween::TweenSystem::of(*this).fieldOfView(*FOV, kNormalFieldOfView, kFieldOfViewSeconds);
  isBoostFOV = false;
  // Hidden in every step without a boost, not only at its end.
  if (GamePlayScript_Handler* c = controller(); c && c->boostEffect) c->boostEffect->setActive(false);
}

void Motor::playBoostSounds() {
  engine::AudioSource& loop = *boostLoopSnd;
  if (boosting && !loop.isPlaying()) loop.play();
  if (!boosting && loop.isPlaying()) loop.stop();

  engine::AudioSource& voice = *boostSnd;
  const std::shared_ptr<const engine::AudioClip>& edge = boosting && !boostPrev   ? boostStart
                                                         : !boosting && boostPrev ? boostEnd
                                                                                  : nullptr;
  if (edge) {
    voice.clip = edge;
    voice.play();
  }
}

void Motor::update() {
  if (!ignition) targetPitch = 0.0f;
  const engine::Time& time = engine().time();
  const float dt = time.deltaTime();
  if (engine::AudioSource* source = snd.get()) {
    if (ignition && health > 0.0f) {
      source->setEnabled(true);
      const float wear = 1.0f - health;
      source->pitch = lerp(source->pitch, lerp(minPitch, maxPitch, targetPitch), 20.0f * dt) +
                      std::sin(static_cast<float>(time.time()) * 200.0f * wear) * wear * 0.1f * damagePitchWiggle;
      source->volume = lerp(source->volume, 0.3f + 0.7f * targetPitch, 20.0f * dt);
    } else {
      source->setEnabled(false);
    }
  }

  for (const engine::Ref<engine::ParticleSystem>& flames : boostParticles) {
    engine::ParticleSystem* p = flames.get();
    if (!p) continue;
    if (boosting && !p->isPlaying()) p->play();
    if (!boosting && p->isPlaying()) p->stop();
  }

  if (engine::ParticleSystem* s = smoke.get()) s->emissionRate = health < kSmokeHealth ? (1.0f - health) * initialSmokeEmission : 0.0f;
}
