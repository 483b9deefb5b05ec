#pragma once
// The dark strips tyres leave on the road where they slide or land hard,
// as the renderer reads them: a ring of short quads lying on the ground,
// each fading out over `lifetime` seconds of game time after it was laid.
// The ring holds at most kCapacity quads (about 110 KB); once full, each new
// quad takes the place of the oldest, so memory stays the same however long
// a run lasts. A scene load wipes them.

#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"

namespace engine {

class TyreMarks final : public EngineService {
public:
  static constexpr std::size_t kCapacity = 2048;

  struct Quad {
    /// World corners, metres: the strip's left and right edges where the
    /// quad starts, then where it ends.
    glm::vec3 fromLeft{0.0f}, fromRight{0.0f}, toLeft{0.0f}, toRight{0.0f};
    float laidAt = 0.0f;    ///< game seconds (Time::time) when it was laid
    float strength = 1.0f;  ///< 0..1: how dark it starts
  };

  explicit TyreMarks(Engine& engine) : engine_(engine) {}

  /// Seconds a mark takes to fade out.
  float lifetime = 20.0f;

  /// Lays a quad now; a strength outside 0..1 is clamped, a quad with a
  /// corner that is not finite is left out.
  void add(const Quad& quad);
  void clear();

  /// The quads in the ring, in no order; those older than `lifetime` are
  /// spent (drawn fully faded) until overwritten.
  const std::array<Quad, kCapacity>& quads() const { return quads_; }
  std::size_t count() const { return count_; }
  /// Goes up with every change, so a painter uploads only what changed:
  /// by one for each quad laid, and at a wipe.
  std::uint64_t version() const { return version_; }
  /// The slot of `quads()` the next quad is laid in: the ones laid last lie
  /// just before it (round the ring).
  std::size_t next() const { return next_; }
  /// Times the ring was wiped; after a wipe the quads fill it from slot 0.
  std::uint64_t wipes() const { return wipes_; }

  void beforeSceneBuild(int) override { clear(); }

private:
  Engine& engine_;
  std::array<Quad, kCapacity> quads_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
  std::uint64_t version_ = 0;
  std::uint64_t wipes_ = 0;
};

}  // namespace engine
