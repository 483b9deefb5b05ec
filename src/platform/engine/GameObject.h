#pragma once
// A named, tagged object in a scene with a Transform and ordered components.
// It is active in the hierarchy when it and all its ancestors are active.
// Destroying takes effect at the end of the frame.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;
class Engine;

class GameObject : public Object {
public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activation runs awake/onEnable down the subtree; deactivation onDisable.
  void setActive(bool active);

  /// Adds a component; it wakes at once unless the engine holds awakes.
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }

  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    }
    return out;
  }

  /// First T on this object or a descendant (depth first, in child order).
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const Transform* child : transform_.children()) {
      if (T* t = child->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }

  /// First T on this object or the nearest ancestor that has one.
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().getComponent<T>()) return c;
    }
    return nullptr;
  }

  /// The T on the topmost object among this object and its ancestors.
  template <class T>
  T* getTopmostComponentInParent() const {
    T* found = nullptr;
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (T* c = t->gameObject().getComponent<T>()) found = c;
    }
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Marks this object and its subtree for destruction at the end of the frame.
  void destroy();
  bool destroyQueued() const { return destroyQueued_; }
  /// Keeps this root object (and its subtree) alive across scene loads.
  void dontDestroyOnLoad();

private:
  friend class Transform;
  friend class Engine;
  friend class Scene;

  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (const Transform* child : transform_.children()) child->gameObject().collectInChildren(out, includeInactive);
  }

  void attach(std::unique_ptr<Component> c);
  void hierarchyChanged();
  void refreshActive();

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyQueued_ = false;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
