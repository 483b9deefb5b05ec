#pragma once
// A scene: the objects built by one scene builder, plus per-scene systems such
// as the physics world. Objects are owned here, in creation order.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Engine;
class Scene;

/// Per-scene machinery the frame loop drives (physics world, tweens, ...).
/// Created on first use with scene.sceneSystem<T>(); destroyed after the scene's objects.
class SceneSystem {
public:
  virtual ~SceneSystem() = default;
  /// Frame step 2, after the components' fixedUpdate; dt is the fixed step.
  virtual void fixedStep(double /*dt*/) {}
  /// Frame step 4, after sequences and delayed calls.
  virtual void afterUpdate() {}
};

class Scene {
public:
  Scene(Engine& engine, int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }

  GameObject& createObject(std::string name, Transform* parent = nullptr);
  GameObject& createObject(std::string name, GameObject& parent) { return createObject(std::move(name), &parent.transform()); }

  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> rootObjects() const;
  /// First object with this name (active or not), or nullptr.
  GameObject* findByName(std::string_view name) const;

  template <class S>
  S& sceneSystem() {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
    systems_.push_back(std::make_unique<S>(*this));
    systemIndex_.emplace(std::type_index(typeid(S)), systems_.size() - 1);
    return static_cast<S&>(*systems_.back());
  }
  template <class S>
  S* findSystem() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
  }
  const std::vector<std::unique_ptr<SceneSystem>>& systems() const { return systems_; }

private:
  friend class Engine;
  friend class GameObject;

  std::unique_ptr<GameObject> take(GameObject& go);
  void adopt(std::unique_ptr<GameObject> go);

  Engine& engine_;
  int buildIndex_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, std::size_t> systemIndex_;
};

using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
