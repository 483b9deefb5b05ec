#pragma once
// Builds a level's props from its file (LevelProps.h) under the level's root:
// flame rings (FlamesCircle), breakable stacks (Distructable), runway light
// chasers (RunWay_Lights_Handler), scrolling arrow and sci-fi panels
// (TextureOffSet, SciFiOffSet) and waterfalls (WaterFall_Texture).

#include <cstddef>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

struct LevelData;
struct FlameRing;
struct Breakable;

class PropBuilder {
public:
  /// The tag of a flame ring's collider: driving through a burning ring is a stunt.
  static constexpr const char* kFlameRingTag = "Stunt";

  static void build(engine::Scene& scene, engine::GameObject& levelRoot, const LevelData& level);
  /// The parts build() is made of, for a view that builds again only what
  /// changed (the track builder's preview): ring or stack `index`.
  static void addFlameRing(engine::Scene& scene, engine::GameObject& levelRoot, const FlameRing& ring, std::size_t index);
  static void addBreakable(engine::Scene& scene, engine::GameObject& levelRoot, const Breakable& stack, std::size_t index);
};

}  // namespace scenes
