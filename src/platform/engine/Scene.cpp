#include "platform/engine/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, int buildIndex, std::string name)
    : engine_(engine), buildIndex_(buildIndex), name_(std::move(name)) {}

// The engine runs the objects' last callbacks before it drops a scene; here
// only memory is freed: objects first (their colliders leave the physics
// world), then the systems.
Scene::~Scene() {
  objects_.clear();
  systems_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& go = *objects_.back();
  if (parent) go.transform().setParent(parent, false);
  return go;
}

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_) {
    if (!go->transform().parent()) roots.push_back(go.get());
  }
  return roots;
}

GameObject* Scene::findByName(std::string_view name) const {
  for (const auto& go : objects_) {
    if (go->name() == name) return go.get();
  }
  return nullptr;
}

std::unique_ptr<GameObject> Scene::take(GameObject& go) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &go; });
  if (it == objects_.end()) return nullptr;
  auto owned = std::move(*it);
  objects_.erase(it);
  return owned;
}

void Scene::adopt(std::unique_ptr<GameObject> go) {
  if (go) objects_.push_back(std::move(go));
}

}  // namespace engine
