#pragma once
// The particles of the scene's particle systems. The engine's ParticleSystem
// says what to emit and whether it is emitting; this moves the particles
// themselves, in game time, by a look chosen from the system's kind (boost
// flames, rain, smoke, celebration confetti, dust, sparks). Particles live in
// world space, so a moving emitter leaves a trail. No GL here.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "desktop/FoundComponents.h"
#include "platform/engine/Ref.h"
#include "platform/engine/render/ParticleSystem.h"

namespace engine {
class Engine;
}

namespace desktop {

enum class ParticleLook : std::uint8_t { Flame, Rain, Smoke, Confetti, Dust, Spark };

struct Particle {
  glm::vec3 position{0.0f};  ///< metres, world
  glm::vec3 velocity{0.0f};  ///< metres per second
  float age = 0.0f;          ///< seconds
  float lifetime = 1.0f;     ///< seconds
  float size = 0.5f;         ///< metres at birth
  glm::vec4 color{1.0f};     ///< at birth
  float spin = 0.0f;         ///< radians
  float spinSpeed = 0.0f;    ///< radians per second
  ParticleLook look = ParticleLook::Smoke;

  /// 0 at birth .. 1 at death.
  float life() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
  /// Size and colour now, as the look makes them grow and fade.
  float sizeNow() const;
  glm::vec4 colorNow() const;
  /// Flames and sparks add light; the rest cover what is behind them.
  bool additive() const { return look == ParticleLook::Flame || look == ParticleLook::Spark; }
};

class ParticleSimulator {
public:
  /// Most particles one system keeps alive; emission waits beyond it.
  static constexpr std::size_t kMaxPerSystem = 1500;

  /// The look of a kind string; an unknown kind moves like smoke.
  static ParticleLook lookOf(std::string_view kind);

  /// Emits and moves particles by `dt` game seconds. `emissionScale` (0..1)
  /// thins the emission at low quality levels.
  void step(const engine::Engine& engine, float dt, float emissionScale = 1.0f);

  std::size_t count() const;
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const auto& [key, e] : emitters_) {
      for (const Particle& p : e.particles) fn(p);
    }
  }

private:
  struct Emitter {
    engine::Ref<engine::ParticleSystem> system;
    std::vector<Particle> particles;
    float carry = 0.0f;        ///< fraction of a particle owed to the next step
    float lastTime = 0.0f;     ///< the system's time at the previous step
    bool wasPlaying = false;
    bool seen = false;
    std::uint32_t random = 1;  ///< xorshift state
  };

  void emit(Emitter& e, const engine::ParticleSystem& system, int count);
  static void move(Particle& p, float dt);

  std::unordered_map<std::uint64_t, Emitter> emitters_;
  FoundComponents<engine::ParticleSystem> systems_;
};

}  // namespace desktop
