// Trigger overlaps and their events, and the contact impulses bodies take.

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_TouchMemo.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TriggerTree.h"

namespace engine {

using bullet::toGlm;

namespace {

std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

bool isTriggerObject(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

// The collider behind one side of a contact: the object's own, or the child
// of a rigid body's compound shape that was touched.
Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int child) {
  const PhysicsLink* link = PhysicsLink::of(object);
  if (!link) return nullptr;
  if (Collider* c = link->collider.get()) return c;
  Rigidbody* rb = link->rigidbody.get();
  return rb ? rb->solidAt(child) : nullptr;
}

void PhysicsWorld::findOverlaps() {
  for (Rigidbody* rb : bodies_) rb->contactImpulse_ = 0.0f;
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!isTriggerObject(o0) && !isTriggerObject(o1)) {
      float impulse = 0.0f;
      for (int p = 0; p < points; ++p) impulse += m->getContactPoint(p).getAppliedImpulse();
      for (const btCollisionObject* o : {o0, o1}) {
        const PhysicsLink* link = PhysicsLink::of(o);
        if (Rigidbody* rb = link ? link->rigidbody.get() : nullptr; rb && !link->collider) rb->contactImpulse_ += impulse;
      }
      continue;
    }
    // Contact points are kept a little before shapes touch; only a point at
    // or inside the surface counts as an overlap.
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > 0.0f) continue;
      Collider* a = colliderOf(o0, pt.m_index0);
      Collider* b = colliderOf(o1, pt.m_index1);
      if (!a || !b || a == b || !a->joined_ || !b->joined_) continue;
      if (a->body_ && a->body_ == b->body_) continue;  // a body's trigger inside its own shape
      if (a->id_ > b->id_) std::swap(a, b);
      current_.push_back({pairKey(a->id_, b->id_), a, b});
    }
  }
  if (!triggers_->empty()) {
    std::size_t memo = 0;
    for (Rigidbody* rb : bodies_) {
      if (!rb->solids_.empty()) touchTriggers(*rb->body_, memo++);
      for (Collider* c : rb->triggers_) touchTriggers(*c->object_, memo++);
    }
  }
  auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  std::sort(current_.begin(), current_.end(), byKey);
  current_.erase(std::unique(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                 current_.end());

  // Both lists are sorted: one merge finds what began and what ended.
  events_.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
      events_.push_back({false, pairs_[i].a, pairs_[i].b});
      ++i;
    } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
      events_.push_back({true, current_[j].a, current_[j].b});
      ++j;
    } else {
      ++i, ++j;
    }
  }
  pairs_.swap(current_);
}

void PhysicsWorld::touchTriggers(const btCollisionObject& mover, std::size_t memo) {
  // Most movers stand still most of the time (a kinematic prop waiting for a
  // car, a body at rest): the exact shape tests below would give the same
  // answer as last step.
  if (memo >= touchMemos_.size()) touchMemos_.resize(memo + 1);
  TouchMemo& m = touchMemos_[memo];
  if (m.mover == &mover && m.generation == touchGeneration_ && m.pose == mover.getWorldTransform()) {
    current_.insert(current_.end(), m.pairs.begin(), m.pairs.end());
    return;
  }
  const std::size_t first = current_.size();
  // Bullet tests no pair of two sleeping objects, and the volumes always
  // sleep: a kinematic body put to sleep while it stands still
  // (moveMovedObjects) is tested as the awake body it stands for.
  const bool resting = mover.isKinematicObject() && mover.getActivationState() == ISLAND_SLEEPING;
  if (resting) mover.setActivationState(ACTIVE_TAG);
  btVector3 min, max;
  mover.getCollisionShape()->getAabb(mover.getWorldTransform(), min, max);
  candidates_.clear();
  triggers_->query(toGlm(min), toGlm(max), candidates_);
  for (Collider* volume : candidates_) {
    // An exact test of the two shapes; a compound body reports which of its
    // colliders touched.
    struct Touch : btCollisionWorld::ContactResultCallback {
      const btCollisionObject* mover = nullptr;
      Collider* volume = nullptr;
      PhysicsWorld* world = nullptr;
      btScalar addSingleResult(btManifoldPoint& pt, const btCollisionObjectWrapper* w0, int, int index0,
                               const btCollisionObjectWrapper*, int, int index1) override {
        if (pt.getDistance() > 0.0f) return 0;
        const int child = w0->getCollisionObject() == mover ? index0 : index1;
        Collider* a = colliderOf(mover, child);
        if (a && a->joined_ && a != volume) {
          Collider* lo = a->id_ < volume->id_ ? a : volume;
          Collider* hi = lo == a ? volume : a;
          world->current_.push_back({pairKey(lo->id_, hi->id_), lo, hi});
        }
        return 0;
      }
    } touch;
    touch.mover = &mover;
    touch.volume = volume;
    touch.world = this;
    world_->contactPairTest(const_cast<btCollisionObject*>(&mover), volume->object_.get(), touch);
  }
  if (resting) mover.setActivationState(ISLAND_SLEEPING);
  m.mover = &mover;
  m.generation = touchGeneration_;
  m.pose = mover.getWorldTransform();
  m.pairs.assign(current_.begin() + static_cast<std::ptrdiff_t>(first), current_.end());
}

void PhysicsWorld::forget(Collider& c) {
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::deliver() {
  if (events_.empty()) return;
  std::vector<Event> events;
  events.swap(events_);

  auto send = [](Collider& to, Collider& other, bool enter) {
    // The collider's object, and the object of the body it rides on.
    GameObject* targets[2] = {&to.gameObject(), nullptr};
    if (Rigidbody* rb = to.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    Ref<Collider> otherRef(other);
    for (GameObject* go : targets) {
      if (!go) continue;
      std::vector<Ref<Component>> receivers;
      receivers.reserve(go->components().size());
      for (const auto& comp : go->components()) receivers.emplace_back(comp.get());
      for (const Ref<Component>& r : receivers) {
        Component* comp = r.get();
        Collider* o = otherRef.get();
        if (!comp || !o || !comp->isActiveAndEnabled()) continue;
        if (enter) {
          guardedLazy([&] { return comp->className(); }, "onTriggerEnter", [&] { comp->onTriggerEnter(*o); });
        } else {
          guardedLazy([&] { return comp->className(); }, "onTriggerExit", [&] { comp->onTriggerExit(*o); });
        }
      }
    }
  };

  for (const Event& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // A callback may have taken either out of the world meanwhile.
    if (!a || !b || !a->joined_ || !b->joined_) continue;
    send(*a, *b, e.enter);
    if (!a->joined_ || !b->joined_) continue;
    send(*b, *a, e.enter);
  }
}

}  // namespace engine
