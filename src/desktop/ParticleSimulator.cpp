/*
 * Keeps one emitter per particle system and advances them all in step(): it first emits for the
 * systems found in the engine, then moves every particle and drops the expired ones, so a new
 * particle already moves in the step that made it. Emission and motion both branch on the look
 * derived from the system's kind. Size and colour are never stored as they change; they are worked
 * out from a particle's age and birth values when asked for. Each emitter owns its random state,
 * so one system's draws do not disturb another's.
 */
#include "desktop/ParticleSimulator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Engine.h"

namespace desktop {
namespace {

// Xorshift: the state must never be 0, which would stay 0 for good. The low 24 bits fit a float
// exactly, and the result runs from 0 to 1 with both ends included.
float next(std::uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return static_cast<float>(s & 0xFFFFFF) / 16777215.0f;
}

float between(std::uint32_t& s, float lo, float hi) { return lo + (hi - lo) * next(s); }

/// A direction within `spread` radians of `axis`.
glm::vec3 cone(std::uint32_t& s, glm::vec3 axis, float spread) {
  const glm::vec3 a = glm::normalize(axis);
  // The helper must not be nearly parallel to the axis, or the cross product would shrink towards
  // zero and have no usable direction.
  const glm::vec3 helper = std::abs(a.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(a, helper));
  const glm::vec3 v = glm::cross(a, u);
  const float phi = between(s, 0.0f, glm::two_pi<float>());
  // The square root spreads directions evenly over the cone's cross-section; a plain random factor
  // would crowd them round the axis.
  const float theta = spread * std::sqrt(next(s));
  return glm::normalize(a * std::cos(theta) + (u * std::cos(phi) + v * std::sin(phi)) * std::sin(theta));
}

// Generation in the high half, index in the low: handles that share an index but differ in
// generation get separate emitters.
std::uint64_t keyOf(const engine::ParticleSystem& s) {
  const engine::Handle h = s.handle();
  return (static_cast<std::uint64_t>(h.generation) << 32) | h.index;
}

constexpr std::array<glm::vec4, 6> kConfetti{{
    {1.0f, 0.25f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.15f, 1.0f}, {0.25f, 0.8f, 0.35f, 1.0f},
    {0.2f, 0.55f, 1.0f, 1.0f}, {0.8f, 0.35f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f},
}};

}  // namespace

float Particle::sizeNow() const {
  const float t = std::clamp(life(), 0.0f, 1.0f);
  // A flame swells, then shrinks: 1.155 times its birth size at half its life, 0.54 times at the
  // end.
  switch (look) {
    case ParticleLook::Flame: return size * (1.0f + 0.8f * t) * (1.0f - 0.7f * t * t);
    case ParticleLook::Smoke: return size * (1.0f + 2.0f * t);
    case ParticleLook::Dust: return size * (1.0f + 1.5f * t);
    case ParticleLook::Spark: return size * (1.0f - 0.8f * t);
    case ParticleLook::Rain:
    case ParticleLook::Confetti: return size;
  }
  return size;
}

glm::vec4 Particle::colorNow() const {
  const float t = std::clamp(life(), 0.0f, 1.0f);
  glm::vec4 c = color;
  switch (look) {
    case ParticleLook::Flame: {
      // White-yellow at the nozzle, orange, then a dim red tail.
      const glm::vec3 hot(1.0f, 0.92f, 0.6f), mid(1.0f, 0.45f, 0.08f), cold(0.6f, 0.08f, 0.02f);
      // Both branches give `mid` at t = 0.4, so the colour does not jump there.
      const glm::vec3 k = t < 0.4f ? glm::mix(hot, mid, t / 0.4f) : glm::mix(mid, cold, (t - 0.4f) / 0.6f);
      return {glm::vec3(c) * k, c.a * (1.0f - t)};
    }
    case ParticleLook::Smoke:
    case ParticleLook::Dust: {
      // Fades in over the first 15% of life so that a puff does not pop into view; at t = 0.15 the
      // alpha factor is 0.85 * 0.7, about 0.6.
      const float fadeIn = std::min(t / 0.15f, 1.0f);
      return {glm::vec3(c), c.a * fadeIn * (1.0f - t) * 0.7f};
    }
    case ParticleLook::Spark: return {glm::vec3(c), c.a * (1.0f - t)};
    case ParticleLook::Rain: return {glm::vec3(c), c.a * 0.55f};
    // Opaque until the last fifth of its life, then a linear fade: half the alpha is left at t =
    // 0.9.
    case ParticleLook::Confetti: return {glm::vec3(c), c.a * std::min((1.0f - t) / 0.2f, 1.0f)};
  }
  return c;
}

ParticleLook ParticleSimulator::lookOf(std::string_view kind) {
  if (kind == "boost" || kind == "flame" || kind == "fire" || kind == "nitro" || kind == "exhaust") return ParticleLook::Flame;
  if (kind == "rain") return ParticleLook::Rain;
  if (kind == "celebration" || kind == "confetti" || kind == "fireworks") return ParticleLook::Confetti;
  if (kind == "dust" || kind == "dirt" || kind == "sand") return ParticleLook::Dust;
  if (kind == "sparks" || kind == "spark") return ParticleLook::Spark;
  return ParticleLook::Smoke;
}

std::size_t ParticleSimulator::count() const {
  std::size_t n = 0;
  for (const auto& [key, e] : emitters_) n += e.particles.size();
  return n;
}

void ParticleSimulator::emit(Emitter& e, const engine::ParticleSystem& system, int count) {
  const ParticleLook look = lookOf(system.kind);
  const engine::Transform& t = system.transform();
  const glm::vec3 origin = t.position();
  const glm::vec3 forward = t.forward();
  // At the cap the rest of `count` is dropped, not owed: step() has already taken it off the
  // carry.
  for (int i = 0; i < count && e.particles.size() < kMaxPerSystem; ++i) {
    Particle p;
    p.look = look;
    p.position = origin;
    // The floor keeps the lifetime at 0.04 s or more, so a zero setting still gives a particle
    // with a valid life().
    p.lifetime = std::max(system.startLifetime, 0.05f) * between(e.random, 0.8f, 1.2f);
    p.size = std::max(system.startSize, 0.01f) * between(e.random, 0.8f, 1.2f);
    p.color = system.startColor.toVec4();
    const float speed = std::max(system.startSpeed, 0.0f);
    switch (look) {
      case ParticleLook::Flame:
        p.velocity = cone(e.random, forward, 0.18f) * speed * between(e.random, 0.7f, 1.1f);
        break;
      case ParticleLook::Rain: {
        // Falls over a disc around the emitter, which follows the view.
        const float r = 22.0f * std::sqrt(next(e.random));
        const float a = between(e.random, 0.0f, glm::two_pi<float>());
        p.position = origin + glm::vec3(r * std::cos(a), between(e.random, -2.0f, 4.0f), r * std::sin(a));
        // Rain ignores the emitter's direction and falls at 12 m/s or faster, with a slight fixed
        // slant.
        p.velocity = glm::vec3(0.6f, -std::max(speed, 12.0f), 0.2f);
        break;
      }
      case ParticleLook::Confetti:
        p.velocity = cone(e.random, forward, 0.6f) * speed * between(e.random, 0.6f, 1.2f);
        // next() can return exactly 1, so the factor stays just under 6: the index is then 5, the
        // last colour, not one past the end.
        p.color *= kConfetti[static_cast<std::size_t>(next(e.random) * 5.999f)];
        p.spin = between(e.random, 0.0f, glm::two_pi<float>());
        p.spinSpeed = between(e.random, -9.0f, 9.0f);
        break;
      case ParticleLook::Spark:
        p.velocity = cone(e.random, forward, 0.5f) * speed * between(e.random, 0.5f, 1.3f);
        break;
      case ParticleLook::Smoke:
      case ParticleLook::Dust:
        p.velocity = cone(e.random, forward, 0.35f) * speed * between(e.random, 0.5f, 1.0f);
        p.position += glm::vec3(between(e.random, -0.1f, 0.1f), 0.0f, between(e.random, -0.1f, 0.1f));
        p.spin = between(e.random, 0.0f, glm::two_pi<float>());
        p.spinSpeed = between(e.random, -0.6f, 0.6f);
        break;
    }
    e.particles.push_back(p);
  }
}

// Velocity is updated before position, so the new speed carries the particle through this step.
// The exponential drag only scales velocity down and cannot reverse it, however long the step: a
// flame keeps about 74% of its speed over 0.1 s.
void ParticleSimulator::move(Particle& p, float dt) {
  float drag = 0.0f;
  glm::vec3 accel(0.0f);
  switch (p.look) {
    case ParticleLook::Flame: drag = 3.0f; break;
    case ParticleLook::Rain: break;
    case ParticleLook::Smoke: drag = 1.5f; accel = {0.0f, 0.8f, 0.0f}; break;
    case ParticleLook::Dust: drag = 2.0f; accel = {0.0f, 0.2f, 0.0f}; break;
    case ParticleLook::Confetti: drag = 1.2f; accel = {0.0f, -3.5f, 0.0f}; break;
    case ParticleLook::Spark: drag = 0.5f; accel = {0.0f, -9.81f, 0.0f}; break;
  }
  p.velocity += accel * dt;
  p.velocity *= std::exp(-drag * dt);
  p.position += p.velocity * dt;
  p.spin += p.spinSpeed * dt;
  p.age += dt;
}

void ParticleSimulator::step(const engine::Engine& engine, float dt, float emissionScale) {
  // A long stall advances the particles by at most 0.1 s, and a negative time does not run them
  // backwards.
  dt = std::clamp(dt, 0.0f, 0.1f);
  for (auto& [key, e] : emitters_) e.seen = false;

  for (engine::ParticleSystem* s : systems_.in(engine)) {
    auto [it, fresh] = emitters_.try_emplace(keyOf(*s));
    Emitter& e = it->second;
    if (fresh) {
      e.system = s;
      // Multiplying the index by a large odd number sets neighbouring systems far apart in their
      // random sequences; the check below keeps the state off 0.
      e.random = 0x9E3779B9u ^ (s->handle().index * 2654435761u);
      if (e.random == 0) e.random = 1;
    }
    e.seen = true;
    const bool playing = s->isActiveAndEnabled() && s->isPlaying();
    if (playing) {
      // A new cycle (play() again, or a loop coming round) fires the burst.
      const bool newCycle = !e.wasPlaying || s->time() < e.lastTime;
      if (newCycle && s->burstCount > 0) {
        // Thinning never removes a burst altogether: a burst of 3 at scale 0.1 rounds to 0 and is
        // raised to 1.
        emit(e, *s, std::max(1, static_cast<int>(std::lround(static_cast<float>(s->burstCount) * emissionScale))));
      }
      // Never owed more than a full system: a huge or infinite rate from the
      // game must not overflow the count, and NaN emits nothing.
      const float owed = e.carry + std::max(s->emissionRate, 0.0f) * emissionScale * dt;
      // The fraction carries over so that low rates still emit: 30 per second at 60 steps per
      // second adds 0.5 each time, which makes one particle every second step.
      e.carry = owed > 0.0f ? std::min(owed, static_cast<float>(kMaxPerSystem)) : 0.0f;
      const int whole = static_cast<int>(e.carry);
      e.carry -= static_cast<float>(whole);
      emit(e, *s, whole);
    } else {
      // A stopped system forgets its fraction, so it resumes with nothing owed.
      e.carry = 0.0f;
    }
    e.wasPlaying = playing;
    // Recorded after the cycle test above, which needs the previous step's values, and also while
    // stopped.
    e.lastTime = s->time();
  }

  for (auto it = emitters_.begin(); it != emitters_.end();) {
    Emitter& e = it->second;
    for (Particle& p : e.particles) move(p, dt);
    std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    // A system that is gone takes its particles with it; an inactive one
    // lets them live out their lifetime.
    if (!e.system || (!e.seen && e.particles.empty())) {
      it = emitters_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace desktop
