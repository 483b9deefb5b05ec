/*
 * Turns a vehicle template into a picture: the template is built in full under an inactive holder,
 * its transform tree is walked, and the mesh renderers and local placements are recreated under a
 * new object. The holder is then destroyed and the new object returned.
 */
#include "scenes/menu/VehicleModel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/MeshRenderer.h"

namespace scenes {
namespace {

// Calls itself for each active child; an inactive one is skipped with everything below it. The
// place of `from` itself is not copied, so the model stays at its parent's origin.
void copyDrawn(engine::Scene& scene, const engine::GameObject& from, engine::GameObject& to) {
  if (const auto* r = from.getComponent<engine::MeshRenderer>()) {
    auto& copy = to.addComponent<engine::MeshRenderer>();
    copy.mesh = r->mesh;
    copy.material = r->material;
    copy.castShadows = r->castShadows;
  }
  for (const engine::Transform* child : from.transform().children()) {
    const engine::GameObject& c = child->gameObject();
    if (!c.activeSelf()) continue;
    engine::GameObject& part = scene.createObject(c.name(), to);
    part.transform().setLocalPosition(child->localPosition());
    part.transform().setLocalRotation(child->localRotation());
    part.transform().setLocalScale(child->localScale());
    copyDrawn(scene, c, part);
  }
}

}  // namespace

engine::GameObject& buildVehicleModel(engine::Scene& scene, const engine::Prefab& vehicle, engine::GameObject& parent,
                                      const std::string& name) {
  engine::GameObject& model = scene.createObject(name, parent);
  // Kept until the function returns, because the vehicle is built first and moved under the
  // inactive holder only afterwards.
  auto hold = scene.engine().holdAwakes();
  // Built inside a sleeping holder, so none of its driving parts ever wakes.
  engine::GameObject& holder = scene.createObject("VehicleTemplateHolder");
  holder.setActive(false);
  engine::GameObject& built = vehicle.build(scene);
  built.transform().setParent(&holder.transform(), false);
  copyDrawn(scene, built, model);
  holder.destroy();
  return model;
}

}  // namespace scenes
