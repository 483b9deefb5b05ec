#include "scenes/menu/MenuBackdrop.h"

#include <algorithm>

#include "game/gameplay/LevelArchitechture.h"
#include "game/menu/BackdropOrbit.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderSettings.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelData.h"

namespace scenes {
namespace {

using engine::GameObject;

/// What the camera circles: the first ramp of the level, the jump a player
/// looks forward to; else a point ahead of the start.
glm::vec3 focusOf(const LevelData& level) {
  const auto ramp = std::find_if(level.pieces.begin(), level.pieces.end(),
                                 [](const TrackPiece& p) { return p.shape == PieceShape::Ramp; });
  if (ramp != level.pieces.end()) return ramp->place.position;
  return level.spawnPoint.position + glm::vec3(0, 0, 40);
}

GameObject& orbitCamera(engine::Scene& scene, glm::vec3 focus) {
  GameObject& go = scene.createObject("MenuCamera");
  auto& camera = go.addComponent<engine::Camera>();
  camera.fieldOfView = 55;
  camera.farClipPlane = 900;
  auto& orbit = go.addComponent<BackdropOrbit>();
  orbit.focus = focus;
  orbit.radius = 52;
  orbit.height = 20;
  orbit.degreesPerSecond = 5;
  return go;
}

}  // namespace

void buildMenuBackdrop(engine::Scene& scene, const LevelData& level) {
  GameObject& backdrop = scene.createObject("MenuBackdrop");
  {
    // The level is built whole and left asleep; only its scenery and sun are
    // moved under the backdrop, so nothing of a level run wakes in the menu.
    GameObject& built = LevelBuilder::build(scene, level);
    for (const char* part : {"Track", "DirectionalLight"}) {
      if (engine::Transform* t = built.transform().find(part)) {
        t->setParent(&backdrop.transform(), true);
        t->gameObject().setActive(true);
      }
    }
    if (auto* arch = built.getComponent<LevelArchitechture>()) {
      auto& render = scene.engine().service<engine::RenderSettings>();
      render.skybox = arch->skyBox;
      render.fogColor = arch->fog_Color;
      render.ambientSkyColor = arch->skycolor;
      render.ambientEquatorColor = arch->equatorcolr;
      render.ambientGroundColor = arch->groundcolor;
    }
    built.destroy();
  }
  orbitCamera(scene, focusOf(level)).transform().setParent(&backdrop.transform(), true);
}

void buildPlainBackdrop(engine::Scene& scene) {
  scene.engine().service<engine::RenderSettings>().skybox = nullptr;
  orbitCamera(scene, glm::vec3(0.0f));
}

}  // namespace scenes
