#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>
#include <spdlog/spdlog.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/physics/BoxRaycast.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld_TouchMemo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerTree.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Broadphase groups of what is in Bullet's world. Static colliders never pair
// with each other; static trigger volumes are not in Bullet's world at all
// (see TriggerTree).
constexpr int kBody = 1;           // dynamic rigid bodies
constexpr int kStatic = 2;         // static solid colliders
constexpr int kKinematic = 4;      // kinematic rigid bodies
constexpr int kBodyTrigger = 64;   // triggers that ride on a rigid body
constexpr int kAll = kBody | kKinematic | kStatic | kBodyTrigger;

int maskOf(int group) {
  switch (group) {
    case kKinematic: return kBody | kBodyTrigger;  // kinematic bodies push nothing static
    case kStatic: return kBody | kBodyTrigger;
    default: return kAll;
  }
}

glm::vec3 worldScale(const Transform& t) {
  glm::vec3 s = glm::abs(t.localScale());
  for (const Transform* p = t.parent(); p; p = p->parent()) s *= glm::abs(p->localScale());
  return s;
}

btTransform colliderPose(const Collider& c) {
  const Transform& t = c.transform();
  return toBt(t.transformPoint(c.center()), t.rotation());
}

btTransform bodyPose(const Rigidbody& rb) {
  const Transform& t = rb.transform();
  const glm::quat r = t.rotation();
  return toBt(t.position() + r * rb.centerOfMass(), r);
}

void boundsOf(const btCollisionObject& o, glm::vec3& min, glm::vec3& max) {
  btVector3 a, b;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), a, b);
  min = toGlm(a);
  max = toGlm(b);
}

/// The nearest live rigid body on the object or its ancestors.
Rigidbody* nearestBody(const Transform& from) {
  for (const Transform* t = &from; t; t = t->parent()) {
    if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  }
  return nullptr;
}

}  // namespace

template <class T>
void PhysicsWorld::swapRemove(std::vector<T*>& list, T& item) {
  const std::size_t i = item.slot_;
  if (i >= list.size() || list[i] != &item) return;
  list[i] = list.back();
  list[i]->slot_ = i;
  list.pop_back();
}

namespace {

// Bullet's defaults set aside 4096 contact manifolds and 4096 pair
// algorithms up front, 4.4 MiB written through at start. A level has one
// car and a few dozen bodies that can touch; past the pools Bullet simply
// allocates.
btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : scene_(scene),
      config_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get())),
      triggers_(std::make_unique<TriggerTree>()) {
  world_->setGravity(toBt(gravity_));
  // Static colliders and triggers are asleep; their bounds are updated when
  // their objects move, not every step.
  world_->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Whatever is still here outlives the scene's objects (it moved to another
  // scene): let it go without touching Bullet again.
  auto release = [](Collider& c) {
    c.world_ = nullptr;
    c.joined_ = false;
    c.pending_ = false;
    c.body_ = nullptr;
  };
  for (auto& r : pendingColliders_) {
    if (Collider* c = r.get(); c && c->world_ == this) release(*c);
  }
  for (auto& r : pendingBodies_) {
    if (Rigidbody* rb = r.get(); rb && rb->world_ == this) rb->world_ = nullptr, rb->pending_ = false;
  }
  for (const Watch& w : statics_) {
    Collider* c = w.collider;
    c->moveQueued_ = false;
    if (c->transform().listener() == static_cast<Transform::Listener*>(this)) c->transform().setListener(nullptr);
    if (c->leaf_) {
      c->leaf_ = nullptr;  // the tree goes with the world
    } else {
      removeStaticSolid(*c->object_);
    }
    release(*c);
  }
  for (Rigidbody* rb : bodies_) {
    world_->removeRigidBody(rb->body_.get());
    for (Collider* c : rb->solids_) release(*c), c->inCompound_ = false;
    for (Collider* c : rb->triggers_) world_->removeCollisionObject(c->object_.get()), release(*c);
    rb->solids_.clear();
    rb->triggers_.clear();
    rb->world_ = nullptr;
    rb->joined_ = false;
  }
}

void PhysicsWorld::setGravity(glm::vec3 g) {
  gravity_ = g;
  world_->setGravity(toBt(g));
  for (Rigidbody* rb : bodies_) {
    if (rb->useGravity_ && !rb->kinematic_) rb->body_->setGravity(toBt(g));
    rb->body_->activate(true);
  }
}

void PhysicsWorld::addAction(btActionInterface& action) { world_->addAction(&action); }
void PhysicsWorld::removeAction(btActionInterface& action) { world_->removeAction(&action); }

// --- Membership --------------------------------------------------------------

void PhysicsWorld::requestJoin(Collider& c) {
  if (c.joined_ || c.pending_) return;
  c.world_ = this;
  c.pending_ = true;
  pendingColliders_.emplace_back(&c);
}

void PhysicsWorld::requestJoin(Rigidbody& rb) {
  if (rb.joined_ || rb.pending_) return;
  rb.world_ = this;
  rb.pending_ = true;
  pendingBodies_.emplace_back(&rb);
}

void PhysicsWorld::leave(Collider& c) {
  detach(c);
  c.pending_ = false;
  c.world_ = nullptr;
}

void PhysicsWorld::leave(Rigidbody& rb) {
  rb.pending_ = false;
  if (rb.joined_) {
    removeBody(rb);
    swapRemove(bodies_, rb);
    rb.joined_ = false;
    // Its colliders stay where they are and find their place again at the
    // next step (static, or on a body further up).
    std::vector<Collider*> riders = rb.solids_;
    riders.insert(riders.end(), rb.triggers_.begin(), rb.triggers_.end());
    for (Collider* c : riders) {
      detach(*c);
      if (c->isActiveAndEnabled()) requestJoin(*c);
    }
  }
  rb.world_ = nullptr;
}

void PhysicsWorld::shapeChanged(Collider& c) {
  // Rejoins with the new shape (a collider left out for a shape that made no
  // volume gets another chance; a waiting one builds it when it joins).
  detach(c);
  if (c.isActiveAndEnabled()) requestJoin(c);
}

void PhysicsWorld::bodySettingsChanged(Rigidbody& rb) {
  if (!rb.joined_) return;
  removeBody(rb);
  addBody(rb);
}

void PhysicsWorld::joinPending() {
  // Bodies first, so a collider finds the body it belongs to whatever the
  // order in which they were enabled.
  for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
    if (Rigidbody* rb = pendingBodies_[i].get(); rb && rb->pending_ && rb->world_ == this) join(*rb);
  }
  pendingBodies_.clear();
  for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
    if (Collider* c = pendingColliders_[i].get(); c && c->pending_ && c->world_ == this && c->isActiveAndEnabled()) {
      c->aboutToJoin();
    }
  }
  for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
    if (Collider* c = pendingColliders_[i].get(); c && c->pending_ && c->world_ == this) join(*c);
  }
  pendingColliders_.clear();
}

void PhysicsWorld::join(Rigidbody& rb) {
  rb.pending_ = false;
  if (!rb.isActiveAndEnabled()) return;
  rb.joined_ = true;
  rb.slot_ = bodies_.size();
  bodies_.push_back(&rb);
  rb.shapeDirty_ = true;
  addBody(rb);
  // Colliders below it that joined before it (as static colliders, or on a
  // body further up) now belong to it.
  for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>()) {
    if (c->joined_ && c->body_ != &rb && nearestBody(c->transform()) == &rb) {
      detach(*c);
      requestJoin(*c);
    }
  }
}

void PhysicsWorld::join(Collider& c) {
  c.pending_ = false;
  if (!c.isActiveAndEnabled()) return;
  Rigidbody* rb = nearestBody(c.transform());
  if (rb && rb->pending_ && rb->world_ == this) join(*rb);
  if (rb && !(rb->joined_ && rb->world_ == this)) rb = nullptr;

  c.shape_ = c.makeShape(worldScale(c.transform()));
  if (!c.shape_) return;
  touchesChanged();
  c.id_ = nextId_++;
  c.joined_ = true;
  c.body_ = rb;
  c.link_.collider = &c;
  c.link_.rigidbody = rb;
  c.stamp_ = c.transform().changeStamp();
  ++joinedColliders_;

  if (rb && !c.isTrigger()) {
    c.inCompound_ = true;
    c.slot_ = rb->solids_.size();
    rb->solids_.push_back(&c);
    rb->shapeDirty_ = true;  // rebuilt before the step, once for all its new colliders
    return;
  }
  c.inCompound_ = false;
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setUserPointer(&c.link_);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(colliderPose(c));
  o.forceActivationState(ISLAND_SLEEPING);
  if (c.isTrigger() && !rb) {
    glm::vec3 min, max;
    boundsOf(o, min, max);
    c.leaf_ = triggers_->insert(c, min, max);
  } else {
    if (rb) {
      world_->addCollisionObject(&o, kBodyTrigger, maskOf(kBodyTrigger));
    } else {
      addStaticSolid(o);
    }
  }
  if (rb) {
    rb->triggers_.push_back(&c);
  } else {
    c.slot_ = statics_.size();
    statics_.push_back({&c.transform(), c.stamp_, &c});
    c.transform().setListener(this);
  }
}

// A static solid is in the broadphase only, not in Bullet's list of objects:
// Bullet walks that list several times a step (bounds, islands, kinematic
// state) and would pay for every wall and road box of the level. Pairs,
// contacts and ray tests all come from the broadphase, so nothing else
// changes. Its bounds are set here and when its object moves.
void PhysicsWorld::addStaticSolid(btCollisionObject& o) {
  btVector3 min, max;
  o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
  o.setBroadphaseHandle(broadphase_->createProxy(min, max, o.getCollisionShape()->getShapeType(), &o, kStatic,
                                                 maskOf(kStatic), dispatcher_.get()));
}

void PhysicsWorld::removeStaticSolid(btCollisionObject& o) {
  btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy) return;
  broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  broadphase_->destroyProxy(proxy, dispatcher_.get());
  o.setBroadphaseHandle(nullptr);
}

void PhysicsWorld::detach(Collider& c) {
  if (!c.joined_) return;
  touchesChanged();
  forget(c);
  Rigidbody* rb = c.body_;
  if (c.inCompound_) {
    // Rebuild the body's shape now, so no Bullet shape ever points at a
    // collider that is gone.
    std::erase(rb->solids_, &c);
    for (std::size_t i = 0; i < rb->solids_.size(); ++i) rb->solids_[i]->slot_ = i;
    rebuildShape(*rb);
  } else {
    if (c.leaf_) {
      triggers_->remove(c.leaf_);
      c.leaf_ = nullptr;
    } else if (c.object_->getBroadphaseHandle()) {
      if (rb) {
        world_->removeCollisionObject(c.object_.get());
      } else {
        removeStaticSolid(*c.object_);
      }
    }
    if (rb) {
      std::erase(rb->triggers_, &c);
    } else if (c.slot_ < statics_.size() && statics_[c.slot_].collider == &c) {
      statics_[c.slot_] = statics_.back();
      statics_[c.slot_].collider->slot_ = c.slot_;
      statics_.pop_back();
      if (c.moveQueued_) {
        std::erase(movedStatics_, &c);
        c.moveQueued_ = false;
      }
      // The transform stays listened to while another static of this world is on it.
      Transform& t = c.transform();
      bool another = false;
      for (const Collider* other : t.gameObject().getComponents<Collider>()) {
        another = another || (other != &c && other->joined_ && other->world_ == this && !other->body_ &&
                              other->slot_ < statics_.size() && statics_[other->slot_].collider == other);
      }
      if (!another && t.listener() == static_cast<Transform::Listener*>(this)) t.setListener(nullptr);
    }
  }
  c.inCompound_ = false;
  c.body_ = nullptr;
  c.link_.rigidbody = nullptr;
  c.joined_ = false;
  --joinedColliders_;
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  touchesChanged();
  btRigidBody& body = *rb.body_;
  if (rb.shapeDirty_) buildShape(rb);
  rb.applyMassProperties();
  const btTransform pose = bodyPose(rb);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setInterpolationLinearVelocity(body.getLinearVelocity());
  body.setInterpolationAngularVelocity(body.getAngularVelocity());
  if (rb.useGravity_) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const int group = rb.kinematic_ ? kKinematic : kBody;
  world_->addRigidBody(&body, group, maskOf(group));
  body.activate(true);
  rb.stamp_ = rb.transform().changeStamp();
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  touchesChanged();
  btRigidBody& body = *rb.body_;
  if (body.getBroadphaseHandle()) world_->removeRigidBody(&body);
  body.clearForces();
  rb.contactImpulse_ = 0.0f;
}

void PhysicsWorld::buildShape(Rigidbody& rb) {
  touchesChanged();
  btRigidBody& body = *rb.body_;
  rb.shapeDirty_ = false;
  if (rb.solids_.empty()) {
    body.setCollisionShape(rb.empty_.get());
    rb.compound_.reset();
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(rb.solids_.size()));
  const btTransform inverse = bodyPose(rb).inverse();
  for (Collider* c : rb.solids_) compound->addChildShape(inverse * colliderPose(*c), c->shape_.get());
  body.setCollisionShape(compound.get());
  rb.compound_ = std::move(compound);
}

void PhysicsWorld::rebuildShape(Rigidbody& rb) {
  btRigidBody& body = *rb.body_;
  // A body changes shape out of the world: Bullet keeps per-pair state made
  // for the old shape.
  const bool wasIn = body.getBroadphaseHandle() != nullptr;
  if (wasIn) world_->removeRigidBody(&body);
  buildShape(rb);
  if (wasIn) {
    addBody(rb);
  } else {
    rb.applyMassProperties();
  }
}

// --- Moving ------------------------------------------------------------------

void PhysicsWorld::moveMovedObjects() {
  for (Rigidbody* rb : bodies_) {
    if (rb->shapeDirty_) rebuildShape(*rb);
    const std::uint64_t stamp = rb->transform().changeStamp();
    if (stamp != rb->stamp_) {
      rb->stamp_ = stamp;
      btRigidBody& body = *rb->body_;
      const btTransform pose = bodyPose(*rb);
      body.setWorldTransform(pose);
      // Both poses alike: a kinematic body that is placed is not "moving", so
      // it pushes nothing on its way.
      body.setInterpolationWorldTransform(pose);
      body.activate(true);
      world_->updateSingleAabb(&body);
    } else if (rb->kinematic_ && !rb->neverSleep_ && rb->body_->getActivationState() == ACTIVE_TAG) {
      // Not moved for a whole step: nothing about it can change until code
      // moves it again (which wakes it above), so Bullet may skip it.
      rb->body_->setActivationState(ISLAND_SLEEPING);
    }
    followBody(*rb);
  }
  // By index, and cleared after: nothing here moves a transform.
  for (std::size_t i = 0; i < movedStatics_.size(); ++i) {
    Collider* c = movedStatics_[i];
    c->moveQueued_ = false;
    Watch& w = statics_[c->slot_];
    const std::uint64_t stamp = w.transform->changeStamp();
    if (stamp == w.stamp) continue;
    w.stamp = stamp;
    c->stamp_ = stamp;
    c->object_->setWorldTransform(colliderPose(*c));
    if (c->leaf_) {
      glm::vec3 min, max;
      boundsOf(*c->object_, min, max);
      triggers_->move(c->leaf_, min, max);
      touchesChanged();
    } else {
      world_->updateSingleAabb(c->object_.get());
    }
  }
  movedStatics_.clear();
}

void PhysicsWorld::transformChanged(Transform& t) {
  for (Collider* c : t.gameObject().getComponents<Collider>()) {
    const bool isStatic = c->joined_ && c->world_ == this && !c->body_ && c->slot_ < statics_.size() &&
                          statics_[c->slot_].collider == c;
    if (!isStatic || c->moveQueued_) continue;
    c->moveQueued_ = true;
    movedStatics_.push_back(c);
  }
}

void PhysicsWorld::followBody(Rigidbody& rb) {
  for (Collider* c : rb.triggers_) {
    const std::uint64_t stamp = c->transform().changeStamp();
    if (stamp == c->stamp_) continue;
    c->stamp_ = stamp;
    c->object_->setWorldTransform(colliderPose(*c));
    world_->updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody* rb : bodies_) {
    btRigidBody& body = *rb->body_;
    if (!rb->kinematic_ && !finiteMotion(body)) {
      recover(*rb);
    } else if (!rb->kinematic_ && body.isActive()) {
      const btTransform& pose = body.getWorldTransform();
      const glm::quat r = toGlm(pose.getRotation());
      rb->transform().setPositionAndRotation(toGlm(pose.getOrigin()) - r * rb->centerOfMass_, r);
      rb->stamp_ = rb->transform().changeStamp();
    }
    followBody(*rb);
  }
}

bool PhysicsWorld::finiteMotion(const btRigidBody& body) {
  const btTransform& pose = body.getWorldTransform();
  const btQuaternion r = pose.getRotation();
  const btVector3 values[] = {pose.getOrigin(), btVector3(r.x(), r.y(), r.z()), btVector3(r.w(), 0, 0),
                              body.getLinearVelocity(), body.getAngularVelocity()};
  for (const btVector3& v : values) {
    if (!std::isfinite(v.x()) || !std::isfinite(v.y()) || !std::isfinite(v.z())) return false;
  }
  // Bullet takes a body whose bounds overflowed out of the simulation.
  return body.getActivationState() != DISABLE_SIMULATION;
}

void PhysicsWorld::recover(Rigidbody& rb) {
  // A NaN or an overflow (a force, impulse or velocity out of all range)
  // would spread from the body into its object and everything that reads it;
  // its object still holds the last good pose.
  spdlog::warn("Rigidbody on {}: the simulation gave it a non-finite pose or velocity; put back at its last pose, "
               "at rest",
               rb.gameObject().name());
  btRigidBody& body = *rb.body_;
  const btTransform pose = bodyPose(rb);
  const btVector3 zero(0, 0, 0);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  body.setLinearVelocity(zero);
  body.setAngularVelocity(zero);
  body.setInterpolationLinearVelocity(zero);
  body.setInterpolationAngularVelocity(zero);
  body.clearForces();
  body.forceActivationState(rb.neverSleep_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.activate(true);
  world_->updateSingleAabb(&body);
  rb.stamp_ = rb.transform().changeStamp();
}

// --- Stepping ----------------------------------------------------------------

void PhysicsWorld::fixedStep(double dt) {
  joinPending();
  moveMovedObjects();
  world_->stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
  writeBack();
  findOverlaps();
  deliver();
}

std::optional<RaycastHit> PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                const Rigidbody* ignore) const {
  const float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !std::isfinite(len) || !std::isfinite(maxDistance)) return std::nullopt;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
  const glm::vec3 dir = direction / len;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    Callback(const btVector3& a, const btVector3& b) : ClosestRayResultCallback(a, b) {}
    const btCollisionObject* skip = nullptr;
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == skip) return false;
      return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
  } cb(from, to);
  cb.skip = ignore ? ignore->body_.get() : nullptr;
  cb.m_collisionFilterGroup = kBody;
  cb.m_collisionFilterMask = kStatic | kBody | kKinematic;
  // The default convex ray test is off by decimetres on shapes the size of a
  // level's ground; the GJK one is not.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

  // Bullet's own walk of the broadphase, but a plain box (every static box
  // collider) gets the exact box test rather than a convex sweep.
  struct Walk : btBroadphaseRayCallback {
    Callback& cb;
    btVector3 from, to;
    btTransform fromPose, toPose;
    Walk(Callback& c, const btVector3& a, const btVector3& b) : cb(c), from(a), to(b) {
      fromPose.setIdentity();
      fromPose.setOrigin(a);
      toPose.setIdentity();
      toPose.setOrigin(b);
      const btVector3 dir = (b - a).normalized();
      for (int i = 0; i < 3; ++i) {
        m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1u : 0u;
      }
      m_lambda_max = dir.dot(b - a);
    }
    bool process(const btBroadphaseProxy* proxy) override {
      if (cb.m_closestHitFraction == btScalar(0)) return false;
      auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!cb.needsCollision(object->getBroadphaseHandle())) return true;
      const btCollisionShape* shape = object->getCollisionShape();
      const btTransform& pose = object->getWorldTransform();
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        btCollisionWorld::rayTestSingle(fromPose, toPose, object, shape, pose, cb);
        return true;
      }
      const auto& box = static_cast<const btBoxShape&>(*shape);
      const auto hit = rayThroughBox(toGlm(pose.invXform(from)), toGlm(pose.invXform(to)),
                                     toGlm(box.getHalfExtentsWithMargin()));
      if (!hit || hit->fraction >= cb.m_closestHitFraction) return true;
      btCollisionWorld::LocalRayResult result(object, nullptr, pose.getBasis() * toBt(hit->normal), hit->fraction);
      cb.addSingleResult(result, true);
      return true;
    }
  } walk(cb, from, to);
  world_->getBroadphase()->rayTest(from, to, walk);
  if (!cb.hasHit()) return std::nullopt;

  RaycastHit hit;
  hit.point = toGlm(cb.m_hitPointWorld);
  hit.normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
  hit.distance = cb.m_closestHitFraction * maxDistance;
  if (const PhysicsLink* link = PhysicsLink::of(cb.m_collisionObject)) {
    hit.rigidbody = link->rigidbody.get();
    hit.collider = link->collider.get();
    if (!hit.collider && hit.rigidbody) hit.collider = hit.rigidbody->solidAt(cb.child);
  }
  return hit;
}

}  // namespace engine
