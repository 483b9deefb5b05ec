#pragma once
// A vehicle as a picture: the drawn parts of a vehicle template (body, decal,
// wheels, lights), copied with their places and shared materials, and
// nothing that drives, collides or makes a sound. For the menu's backdrop and
// the showroom's stage.

#include <string>

#include "platform/engine/Prefab.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace scenes {

/// Builds the model under `parent` (at its origin, facing its +z). The
/// template's own objects are built asleep and removed at the end of the frame.
engine::GameObject& buildVehicleModel(engine::Scene& scene, const engine::Prefab& vehicle, engine::GameObject& parent,
                                      const std::string& name);

}  // namespace scenes
