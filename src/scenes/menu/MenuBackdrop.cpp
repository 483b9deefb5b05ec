/*
 * Builds the scene shown behind the menu. One entry point builds a complete level, moves its track
 * and sun under a backdrop object, copies its sky and fog into the engine's render settings, then
 * destroys the rest and stands the selected car in front of a circling camera. The other needs no
 * level and leaves only an empty sky with the same camera at its wider default orbit.
 */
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
#include "scenes/menu/VehicleModel.h"
#include "scenes/vehicles/VehicleCatalog.h"

namespace scenes {
namespace {

using engine::GameObject;

// The orbit values set here are defaults: the plain backdrop keeps them, while buildMenuBackdrop
// overwrites them with a closer, lower circle.
GameObject& orbitCamera(engine::Scene& scene, glm::vec3 focus) {
  GameObject& go = scene.createObject("MenuCamera");
  auto& camera = go.addComponent<engine::Camera>();
  camera.fieldOfView = 55;
  camera.farClipPlane = 900;
  auto& orbit = go.addComponent<BackdropOrbit>();
  orbit.focus = focus;
  orbit.radius = 36;
  orbit.height = 10;
  orbit.degreesPerSecond = 5;
  return go;
}

}  // namespace

void buildMenuBackdrop(engine::Scene& scene, const LevelData& level, const VehicleMaterials& materials) {
  GameObject& backdrop = scene.createObject("MenuBackdrop");
  {
    // The level is built whole and left asleep; only its scenery and sun are
    // moved under the backdrop, so nothing of a level run wakes in the menu.
    GameObject& built = LevelBuilder::build(scene, level);
    // Both parts must leave the built level before it is destroyed below. A part the level lacks
    // is skipped.
    for (const char* part : {"Track", "DirectionalLight"}) {
      if (engine::Transform* t = built.transform().find(part)) {
        t->setParent(&backdrop.transform(), true);
        t->gameObject().setActive(true);
      }
    }
    // These settings belong to the engine's service, not to the level object, so they outlast its
    // destruction.
    if (auto* arch = built.getComponent<LevelArchitechture>()) {
      auto& render = scene.engine().service<engine::RenderSettings>();
      render.skybox = arch->skyBox;
      render.fogColor = arch->fog_Color;
      // A density of zero or less turns fog off.
      render.fog = arch->fogDensity > 0.0f;
      render.fogDensity = arch->fogDensity;
      render.cloudCover = arch->cloudCover;
      render.ambientSkyColor = arch->skycolor;
      render.ambientEquatorColor = arch->equatorcolr;
      render.ambientGroundColor = arch->groundcolor;
    }
    built.destroy();
  }
  // The player's car stands where it lands after the jump, out in the open,
  // and the camera circles it.
  int car = scene.engine().store().getInt("selectedCar", 0);
  // The stored number indexes the templates without a further check, so one outside the catalogue
  // falls back to the first car.
  if (car < 0 || car >= kVehicleCount) car = 0;
  const auto ramp = std::find_if(level.pieces.begin(), level.pieces.end(),
                                 [](const TrackPiece& p) { return p.shape == PieceShape::Ramp; });
  // Measured from the first ramp in the list: a ramp at z 100 with length 20 puts the car at z
  // 150, at the spawn point's height. Without a ramp the spawn point itself is used.
  const glm::vec3 at = ramp != level.pieces.end()
                           ? glm::vec3(ramp->place.position.x, level.spawnPoint.position.y, ramp->place.position.z + 2.5f * ramp->size.z)
                           : level.spawnPoint.position;
  GameObject& stand = scene.createObject("BackdropCar", backdrop);
  stand.transform().setPosition(at);
  stand.transform().setEulerAngles({0, -20, 0});
  const auto templates = VehicleCatalog::templates(materials);
  buildVehicleModel(scene, templates[static_cast<std::size_t>(car)], stand, "BackdropCarModel");
  GameObject& camera = orbitCamera(scene, at + glm::vec3(0, 0.4f, 0));
  camera.transform().setParent(&backdrop.transform(), true);
  auto* orbit = camera.getComponent<BackdropOrbit>();
  orbit->radius = 15;
  orbit->height = 3.2f;
  orbit->degreesPerSecond = 7;
  orbit->startDegrees = 200;
  orbit->lookYawOffset = 26;
}

void buildPlainBackdrop(engine::Scene& scene) {
  scene.engine().service<engine::RenderSettings>().skybox = nullptr;
  orbitCamera(scene, glm::vec3(0.0f));
}

}  // namespace scenes
