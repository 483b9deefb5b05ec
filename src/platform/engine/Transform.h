#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and
// the ordered list of its children. World values are derived on demand.

#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;

class Transform : public Object {
public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local values, relative to the parent.
  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  void setLocalPosition(glm::vec3 p);
  void setLocalRotation(glm::quat r);
  void setLocalScale(glm::vec3 s);
  /// Euler angles in degrees (x pitch, y yaw, z roll), applied yaw-pitch-roll.
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(glm::vec3 degrees);

  // World values.
  glm::vec3 position() const;
  glm::quat rotation() const;
  void setPosition(glm::vec3 world);
  void setRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(glm::vec3 degrees);
  void setPositionAndRotation(glm::vec3 world, glm::quat worldRotation);

  glm::vec3 forward() const;  ///< world +Z of this object
  glm::vec3 right() const;    ///< world +X
  glm::vec3 up() const;       ///< world +Y
  glm::mat4 localToWorld() const;
  glm::vec3 transformPoint(glm::vec3 local) const;
  glm::vec3 inverseTransformPoint(glm::vec3 world) const;
  glm::vec3 transformDirection(glm::vec3 local) const;
  void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  /// Re-parents; with keepWorld the object stays where it is in the world.
  void setParent(Transform* parent, bool keepWorld = true);
  std::size_t childCount() const { return children_.size(); }
  /// Child by index; throws std::out_of_range for a bad index.
  Transform& child(std::size_t index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Direct child with this name, or nullptr.
  Transform* find(std::string_view name) const;
  std::size_t siblingIndex() const;
  bool isChildOf(const Transform& ancestor) const;

  /// Bumped on every change of this transform or of an ancestor's. Lets the
  /// physics layer tell a moved object from one it moved itself.
  std::uint64_t changeStamp() const;

  /// Told, at once, when a transform it listens to changes or any of that
  /// transform's ancestors does (the physics world, for its static
  /// colliders: nothing is polled while nothing moves). It must not change
  /// the hierarchy from the call.
  class Listener {
  public:
    virtual void transformChanged(Transform& t) = 0;

  protected:
    ~Listener() = default;
  };
  /// One listener per transform; nullptr stops listening.
  void setListener(Listener* listener);
  Listener* listener() const { return listener_; }

private:
  friend class GameObject;
  friend class Engine;
  void touched() {
    ++stamp_;
    if (listenedBelow_ > 0) notifyListeners();
  }
  void notifyListeners();
  void detachChild(Transform* c);
  /// Leaves the parent's children (with what listens below this transform).
  void unlinkFromParent();

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  std::uint64_t stamp_ = 0;
  Listener* listener_ = nullptr;
  /// Transforms in this subtree, itself included, that have a listener: a
  /// change walks down only into subtrees where someone listens.
  std::uint32_t listenedBelow_ = 0;
};

}  // namespace engine
