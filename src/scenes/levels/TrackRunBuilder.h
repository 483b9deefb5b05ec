#pragma once
// Puts a level's track runs and scenery into a scene: one object per road
// piece with its mesh and exact collider, pillars under raised road, a
// checkered arch over each finish line, and the scenery items with their
// solids.

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "scenes/levels/LevelData.h"

namespace scenes {

class TrackRunBuilder {
public:
  static void build(engine::Scene& scene, engine::GameObject& parent, const LevelData& level);
};

}  // namespace scenes
