/*
 * Keeps an object's active state, components and scene membership in step with the engine. A
 * change of active state or parent goes through refreshActive(), which syncs the components first
 * and then walks down the children. Destruction is only marked and queued here, and attaching,
 * destroying or moving to the persistent scene bumps structureVersion_.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  refreshActive();
}

void GameObject::hierarchyChanged() { refreshActive(); }

void GameObject::refreshActive() {
  const Transform* parent = transform_.parent();
  // Reads the parent's stored flag, so a parent must be updated before its children: with
  // activeSelf_ true under an inactive parent, now is false and no component is synced.
  const bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Engine& e = engine();
  // By index: an awake may add components to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) e.sync(*components_[i]);
  // A callback may have re-parented or flipped this object; children follow
  // whatever the state is now.
  const auto children = transform_.children();
  // The list is a copy, so a callback that re-parents a child does not disturb this loop.
  for (Transform* child : children) child->gameObject().refreshActive();
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  Engine& e = engine();
  ++e.structureVersion_;
  if (e.awakesHeld()) {
    ref.pendingAwake_ = true;
    e.pendingAwake_.emplace_back(&ref);
  } else {
    e.sync(ref);
  }
}

void GameObject::destroy() {
  if (destroyQueued_) return;
  destroyQueued_ = true;
  ++engine().structureVersion_;
  for (Transform* child : transform_.children()) child->gameObject().destroy();
  // Children have queued themselves by now, so they precede their parent; destroyQueued_ keeps an
  // object from being queued twice.
  engine().destroyQueue_.emplace_back(this);
}

void GameObject::dontDestroyOnLoad() {
  Transform& root = transform_.root();
  ++engine().structureVersion_;
  Scene& persistent = engine().persistentScene();
  GameObject& top = root.gameObject();
  if (top.scene_ == &persistent) return;
  // Move the whole subtree, keeping creation order.
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{&root};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  // Taken before the loop, whose first pass changes the root's own scene_.
  Scene& from = *top.scene_;
  for (GameObject* go : subtree) {
    persistent.adopt(from.take(*go));
    go->scene_ = &persistent;
  }
}

}  // namespace engine
