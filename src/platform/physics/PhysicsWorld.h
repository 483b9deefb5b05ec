#pragma once
// The Bullet world of one scene, created on first use (scene.sceneSystem<PhysicsWorld>()
// or PhysicsWorld::of(scene)) and stepped in the engine's fixed-step phase.
//
// One step (fixedStep), after the components' fixedUpdate:
//   1. bodies and colliders that were enabled since the last step join;
//      shapes whose settings changed are rebuilt;
//   2. objects moved by code move their bodies and colliders;
//   3. Bullet steps once by the fixed step (gravity, contacts, actions such
//      as the vehicle kit's wheels);
//   4. dynamic bodies write their pose back to their objects (a body whose
//      pose or velocity went non-finite is put back at its object's pose, at
//      rest, with a warning); triggers that ride on a body follow it;
//   5. trigger overlaps (found at the bodies' new places) are compared with
//      the last step's and the enter and
//      exit events are delivered (see Collider.h). Events are collected
//      first: a callback may deactivate, disable or destroy anything, and an
//      event whose collider has left the world meanwhile is not delivered.
//
// The cost of a step grows with the bodies that move and the overlaps they
// have. Static trigger volumes are kept out of Bullet's world, in a tree of
// their own that only the moving bodies' bounds are looked up in; a static
// collider or volume costs nothing per step: the world listens to its
// transform and places again only the ones whose transforms changed.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/physics/RaycastHit.h"

class btActionInterface;
class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class Rigidbody;
class TriggerTree;

class PhysicsWorld : public SceneSystem, private Transform::Listener {
public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& of(Scene& scene) { return scene.sceneSystem<PhysicsWorld>(); }

  Scene& scene() const { return scene_; }

  /// Metres per second squared; (0, -9.81, 0) by default.
  glm::vec3 gravity() const { return gravity_; }
  void setGravity(glm::vec3 g);

  void fixedStep(double dt) override;

  /// The nearest solid collider along a ray (triggers are passed through),
  /// as the world stood after the last step. `ignore` leaves one body out.
  std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    const Rigidbody* ignore = nullptr) const;

  /// Colliders in the world now.
  std::size_t colliderCount() const { return joinedColliders_; }
  /// Trigger overlaps as of the last step.
  std::size_t overlapCount() const { return pairs_.size(); }

  // For kits built on Bullet (the vehicle kit).
  btDiscreteDynamicsWorld& bulletWorld() const { return *world_; }
  /// Runs `action` inside every step, after contacts are found, with the
  /// step's length. The action must be removed before it is destroyed.
  void addAction(btActionInterface& action);
  void removeAction(btActionInterface& action);

private:
  friend class Collider;
  friend class Rigidbody;

  struct Pair {
    std::uint64_t key;  ///< ids of the two colliders, lower one first
    Collider* a;
    Collider* b;
  };
  struct Event {
    bool enter;
    Ref<Collider> a, b;
  };

  // Called by the components.
  void requestJoin(Collider& c);
  void leave(Collider& c);
  void requestJoin(Rigidbody& rb);
  void leave(Rigidbody& rb);
  void shapeChanged(Collider& c);
  void bodySettingsChanged(Rigidbody& rb);

  void joinPending();
  void join(Rigidbody& rb);
  void join(Collider& c);
  /// Takes a collider out of Bullet and forgets its overlaps, without events.
  void detach(Collider& c);
  /// A static solid's way in and out of the broadphase.
  void addStaticSolid(btCollisionObject& o);
  void removeStaticSolid(btCollisionObject& o);
  void addBody(Rigidbody& rb);
  void removeBody(Rigidbody& rb);
  void buildShape(Rigidbody& rb);
  void rebuildShape(Rigidbody& rb);
  void moveMovedObjects();
  void transformChanged(Transform& t) override;
  void followBody(Rigidbody& rb);
  void writeBack();
  static bool finiteMotion(const btRigidBody& body);
  /// Puts a body whose motion went non-finite back at its object's pose, at rest.
  void recover(Rigidbody& rb);
  void findOverlaps();
  void deliver();
  void forget(Collider& c);
  /// Overlaps of a moving collision object with the static trigger volumes,
  /// appended to current_. `memo` is the mover's entry in touchMemos_.
  void touchTriggers(const btCollisionObject& mover, std::size_t memo);
  /// Something the trigger tests depend on changed (a collider joined or
  /// left, a volume moved, a body's shape was rebuilt): no memo holds.
  void touchesChanged() { ++touchGeneration_; }
  static Collider* colliderOf(const btCollisionObject* object, int child);
  template <class T>
  static void swapRemove(std::vector<T*>& list, T& item);

  Scene& scene_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;

  std::vector<Ref<Rigidbody>> pendingBodies_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Rigidbody*> bodies_;
  /// A static collider (solid or trigger volume) and the change stamp of its
  /// transform when it was last placed. Polled every step, so kept together.
  struct Watch {
    const Transform* transform;
    std::uint64_t stamp;
    Collider* collider;
  };
  std::vector<Watch> statics_;
  std::vector<Collider*> movedStatics_;  ///< statics whose transforms changed since the last step
  std::unique_ptr<TriggerTree> triggers_;
  std::vector<Collider*> candidates_;  ///< scratch for trigger tree queries
  /// What touchTriggers found for each mover, in the order findOverlaps
  /// tests them: a mover that stands where it stood touches what it touched,
  /// while the generation is unchanged.
  struct TouchMemo;
  std::vector<TouchMemo> touchMemos_;
  std::uint64_t touchGeneration_ = 1;
  std::size_t joinedColliders_ = 0;
  std::uint32_t nextId_ = 1;

  std::vector<Pair> pairs_;    ///< sorted by key
  std::vector<Pair> current_;  ///< scratch for the step's overlaps
  std::vector<Event> events_;
};

}  // namespace engine
