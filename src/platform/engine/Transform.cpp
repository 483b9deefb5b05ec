/*
 * Places objects in a tree of parents and children. Only the local position, rotation and scale
 * are stored; world values are worked out on demand by walking up the parents, and world setters
 * convert back to local ones. Changes to the local values end in touched(). Each node also counts
 * the listeners in its own subtree, itself included, so that notifyListeners can skip branches
 * where nobody listens; linking, unlinking and setListener must keep those counts right.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/GameObject.h"

namespace engine {
namespace {

glm::quat fromEulerDegrees(glm::vec3 d) {
  const glm::vec3 r = glm::radians(d);
  // Yaw about Y, then pitch about X, then roll about Z.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 toEulerDegrees(glm::quat q) {
  const glm::mat4 m = glm::mat4_cast(q);
  float yaw = 0, pitch = 0, roll = 0;
  glm::extractEulerAngleYXZ(m, yaw, pitch, roll);
  glm::vec3 d = glm::degrees(glm::vec3(pitch, yaw, roll));
  // Negative angles move up a full turn: -90 becomes 270.
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
  }
  return d;
}

}  // namespace

void Transform::setLocalPosition(glm::vec3 p) { localPosition_ = p; touched(); }
void Transform::setLocalRotation(glm::quat r) { localRotation_ = glm::normalize(r); touched(); }
void Transform::setLocalScale(glm::vec3 s) { localScale_ = s; touched(); }
glm::vec3 Transform::localEulerAngles() const { return toEulerDegrees(localRotation_); }
void Transform::setLocalEulerAngles(glm::vec3 degrees) { setLocalRotation(fromEulerDegrees(degrees)); }

glm::mat4 Transform::localToWorld() const {
  // Applied right to left: scale, then rotate, then move, and after that the parent's matrix.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

glm::vec3 Transform::position() const {
  return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  // Rotations combine without scale, so a parent's scale never enters here.
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setPosition(glm::vec3 world) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(glm::quat world) {
  // The world rotation is parent * local, so the parent's inverse on the left leaves the local
  // part.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::setPositionAndRotation(glm::vec3 world, glm::quat worldRotation) {
  setPosition(world);
  setRotation(worldRotation);
}

glm::vec3 Transform::eulerAngles() const { return toEulerDegrees(rotation()); }
void Transform::setEulerAngles(glm::vec3 degrees) { setRotation(fromEulerDegrees(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
  return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1.0f));
}

// Turns the vector only; unlike transformPoint, it ignores position and scale.
glm::vec3 Transform::transformDirection(glm::vec3 local) const { return rotation() * local; }

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::detachChild(Transform* c) {
  children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // A cycle would make the walks up the parents endless.
  if (parent && (parent == this || parent->isChildOf(*this))) {
    throw std::invalid_argument("setParent would make a cycle at " + owner_.name());
  }
  // Read before relinking, because both depend on the old parent.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  unlinkFromParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // A subtree holding 2 listeners adds 2 to every new ancestor.
    for (Transform* t = parent_; t; t = t->parent_) t->listenedBelow_ += listenedBelow_;
  }
  // Local scale is left alone, so the world size can still change under a scaled parent.
  if (keepWorld) {
    setPosition(worldPos);
    setRotation(worldRot);
  }
  touched();
  owner_.hierarchyChanged();
}

Transform& Transform::child(std::size_t index) const {
  if (index >= children_.size()) {
    throw std::out_of_range("child " + std::to_string(index) + " of " + owner_.name() + " (it has " +
                            std::to_string(children_.size()) + ")");
  }
  return *children_[index];
}

Transform* Transform::find(std::string_view name) const {
  for (Transform* c : children_) {
    if (c->owner_.name() == name) return c;
  }
  return nullptr;
}

std::size_t Transform::siblingIndex() const {
  // A root gives 0, whatever other roots exist.
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<std::size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

void Transform::unlinkFromParent() {
  if (!parent_) return;
  // Takes this subtree's count off every ancestor while parent_ still leads to them.
  for (Transform* t = parent_; t; t = t->parent_) t->listenedBelow_ -= listenedBelow_;
  parent_->detachChild(this);
  parent_ = nullptr;
}

void Transform::setListener(Listener* listener) {
  // Counts move only between no listener and one; swapping one listener for another leaves them as
  // they are.
  if ((listener_ != nullptr) != (listener != nullptr)) {
    for (Transform* t = this; t; t = t->parent_) {
      if (listener) {
        ++t->listenedBelow_;
      } else {
        --t->listenedBelow_;
      }
    }
  }
  listener_ = listener;
}

void Transform::notifyListeners() {
  // The node's own listener hears first, then those below it.
  if (listener_) listener_->transformChanged(*this);
  for (Transform* c : children_) {
    if (c->listenedBelow_ > 0) c->notifyListeners();
  }
}

std::uint64_t Transform::changeStamp() const {
  // Sums the stamps up to the root, so a new stamp on an ancestor shows here too: 3 under a root
  // at 5 gives 8.
  return parent_ ? stamp_ + parent_->changeStamp() : stamp_;
}

}  // namespace engine
