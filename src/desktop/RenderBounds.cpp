/*
 * Caches placements by renderer address: of() recomputes one when its stored inputs differ, and
 * endFrame() advances the frame count by which unused entries age out.
 */
#include "desktop/RenderBounds.h"

#include <iterator>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/MeshRenderer.h"

namespace desktop {
namespace {

/// Frames between sweeps, and how long an entry unused is kept.
constexpr std::uint64_t kSweepFrames = 300;

}  // namespace

const RenderBounds::Placed& RenderBounds::of(const engine::MeshRenderer& renderer, const Aabb& localBox) {
  Entry& e = entries_[&renderer];
  const engine::Transform& t = renderer.transform();
  const std::uint64_t stamp = t.changeStamp();
  const engine::Mesh& mesh = renderer.mesh;
  // A new entry has lastFrame 0, which frame_, starting at 1, never gives it. A changed localBox
  // alone is not noticed.
  if (e.lastFrame == 0 || !(e.handle == renderer.handle()) || e.stamp != stamp || e.parent != t.parent() || e.kind != static_cast<int>(mesh.kind) ||
      e.size != mesh.size || e.geometry != mesh.geometry.get()) {
    e.handle = renderer.handle();
    e.stamp = stamp;
    e.parent = t.parent();
    e.kind = static_cast<int>(mesh.kind);
    e.size = mesh.size;
    e.geometry = mesh.geometry.get();
    e.placed.model = t.localToWorld();
    e.placed.world = localBox.transformed(e.placed.model);
  }
  e.lastFrame = frame_;
  return e.placed;
}

void RenderBounds::endFrame() {
  if (++frame_ % kSweepFrames != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // At frame 600 an entry last used in 299 goes and one from 300 stays. Entries of the frame
    // just ended are 1 behind, so references to them outlast the sweep.
    it = frame_ - it->second.lastFrame > kSweepFrames ? entries_.erase(it) : std::next(it);
  }
}

}  // namespace desktop
