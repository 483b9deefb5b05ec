#include "platform/vehicle_kit/VehicleRoot.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btActionInterface.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle_kit/InputRange.h"
#include "platform/vehicle_kit/Transmission.h"
#include "platform/vehicle_kit/Wheel.h"

namespace vehicle {

using engine::bullet::toBt;
using engine::bullet::toGlm;

namespace {

constexpr float kTwoPi = 6.28318530718f;
/// Below this speed a car counts as stopped for brake-is-reverse, m/s.
constexpr float kStoppedSpeed = 1.0f;
constexpr float kPedalDown = 0.1f;
/// Contact points kept this close before the shapes meet count as touching, metres.
constexpr float kTouchGap = 0.04f;

bool solid(const btCollisionObject* o) { return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0; }

/// What the chassis touches this step: anything solid, and ground (a contact
/// whose normal is mostly vertical: a road, a ramp, not a wall).
struct ChassisContact {
  bool any = false;
  bool ground = false;
};

ChassisContact chassisTouches(const btCollisionWorld& world, const btCollisionObject& chassis) {
  ChassisContact out;
  const btDispatcher& dispatcher = *world.getDispatcher();
  for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = const_cast<btDispatcher&>(dispatcher).getManifoldByIndexInternal(i);
    const btCollisionObject* other = m->getBody0() == &chassis ? m->getBody1() : m->getBody1() == &chassis ? m->getBody0() : nullptr;
    if (!other || !solid(other) || !solid(&chassis)) continue;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      if (pt.getDistance() > kTouchGap) continue;
      out.any = true;
      if (std::abs(pt.m_normalWorldOnB.y()) > 0.7f) out.ground = true;
    }
  }
  return out;
}

/// Wheel rays see solid colliders only, never the car's own body.
class WheelRaycaster : public btVehicleRaycaster {
public:
  WheelRaycaster(engine::PhysicsWorld& world, const engine::Rigidbody& self) : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const glm::vec3 a = toGlm(from), d = toGlm(to) - a;
    const float len = glm::length(d);
    auto hit = world_.raycast(a, d, len, &self_);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = toBt(hit->point);
    result.m_hitNormalInWorld = toBt(hit->normal);
    result.m_distFraction = hit->distance / len;
    // Bullet only asks whether something was hit.
    return hit->collider ? static_cast<void*>(hit->collider) : static_cast<void*>(this);
  }

private:
  engine::PhysicsWorld& world_;
  const engine::Rigidbody& self_;
};

}  // namespace

struct VehicleRoot::Impl : btActionInterface {
  explicit Impl(VehicleRoot& v) : self(v) {}

  void updateAction(btCollisionWorld* world, btScalar dt) override {
    ChassisContact contact;
    if (const engine::Rigidbody* rb = body.get(); world && rb && rb->inWorld()) contact = chassisTouches(*world, rb->bulletBody());
    bodyTouching = contact.any;
    scrapingGround = contact.ground;
    step(dt);
  }
  void debugDraw(btIDebugDraw*) override {}

  void step(float dt);
  void updateReversing(float forwardSpeed);
  void readOut();

  VehicleRoot& self;
  engine::Ref<engine::Rigidbody> body;
  engine::PhysicsWorld* world = nullptr;
  bool actionAdded = false;
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> raycast;
  std::vector<engine::Ref<Wheel>> wheels;
  std::vector<glm::vec3> mounts;  ///< wheel centres at rest, root object space
  engine::Ref<Transmission> transmission;

  float drive = 0.0f;          ///< newtons, this step
  float engineBraking = 0.0f;  ///< newtons, this step
  float steerAngle = 0.0f;     ///< degrees, smoothed
  bool reversing = false;
  float crashTimer = 0.0f;
  int grounded = 0;
  bool bodyTouching = false;
  bool scrapingGround = false;
  bool padsGrounded = true;
  float lastYawRate = 0.0f;  ///< radians per second about the car's up at the end of the last step
};

VehicleRoot::VehicleRoot() : impl_(std::make_unique<Impl>(*this)) {}

VehicleRoot::~VehicleRoot() {
  if (impl_->actionAdded && impl_->world) impl_->world->removeAction(*impl_);
}

VehicleRoot* VehicleRoot::findTopmost(const engine::GameObject& object) {
  return object.getTopmostComponentInParent<VehicleRoot>();
}

void VehicleRoot::awake() {
  engine::Rigidbody* rb = gameObject().getComponent<engine::Rigidbody>();
  if (!rb) rb = &gameObject().addComponent<engine::Rigidbody>();
  impl_->body = rb;
}

void VehicleRoot::onEnable() {
  Impl& m = *impl_;
  m.world = &engine::PhysicsWorld::of(gameObject().scene());
  if (!m.actionAdded) m.world->addAction(m);
  m.actionAdded = true;
}

void VehicleRoot::onDisable() {
  Impl& m = *impl_;
  if (m.actionAdded && m.world) m.world->removeAction(m);
  m.actionAdded = false;
  m.drive = m.engineBraking = 0.0f;
}

void VehicleRoot::start() {
  Impl& m = *impl_;
  engine::Rigidbody& rb = body();
  m.raycaster = std::make_unique<WheelRaycaster>(*m.world, rb);
  btRaycastVehicle::btVehicleTuning tuning;
  m.raycast = std::make_unique<btRaycastVehicle>(tuning, &rb.bulletBody(), m.raycaster.get());
  m.raycast->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward, as the engine's transforms

  const engine::Transform& root = transform();
  for (Wheel* w : gameObject().getComponentsInChildren<Wheel>(true)) {
    const glm::vec3 mount = root.inverseTransformPoint(w->transform().position());
    w->vehicle_ = this;
    w->mount_ = mount;
    w->centre_ = mount;
    m.wheels.emplace_back(w);
    m.mounts.push_back(mount);
    // Hanging straight down, rolling about -x so that +z is forward (see
    // btRaycastVehicle's wheel basis).
    m.raycast->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0), handling.suspensionRestLength,
                        w->radius, tuning, w->steered);
  }
  m.transmission = gameObject().getComponentInChildren<Transmission>(true);
  applyHandling();
}

void VehicleRoot::applyHandling() {
  Impl& m = *impl_;
  engine::Rigidbody& rb = body();
  rb.setMass(handling.mass);
  rb.setCenterOfMass(handling.centerOfMass);
  rb.setDamping(0.0f, handling.angularDamping);
  rb.setNeverSleep(true);
  if (!m.raycast) return;
  const Handling& h = handling;
  for (int i = 0; i < m.raycast->getNumWheels(); ++i) {
    btWheelInfo& wi = m.raycast->getWheelInfo(i);
    const glm::vec3 connection = m.mounts[i] - h.centerOfMass + glm::vec3(0, h.suspensionRestLength, 0);
    wi.m_chassisConnectionPointCS = toBt(connection);
    wi.m_suspensionRestLength1 = h.suspensionRestLength;
    wi.m_maxSuspensionTravelCm = h.suspensionTravel * 100.0f;
    wi.m_suspensionStiffness = h.suspensionStiffness;
    wi.m_wheelsDampingCompression = h.compressionDamping;
    wi.m_wheelsDampingRelaxation = h.reboundDamping;
    wi.m_maxSuspensionForce = h.maxSuspensionForce;
    wi.m_frictionSlip = h.grip;
    wi.m_rollInfluence = h.rollInfluence;
    if (Wheel* w = m.wheels[i].get()) wi.m_wheelsRadius = w->radius;
  }
}

void VehicleRoot::fixedUpdate() {
  Impl& m = *impl_;
  const float dt = engine().time().deltaTime();
  m.crashTimer = std::max(0.0f, m.crashTimer - dt);
  // The hit of the last step, as a change of speed of the whole car.
  if (engine::Rigidbody* rb = m.body.get()) {
    if (rb->lastContactImpulse() / rb->mass() >= handling.crashSpeed) m.crashTimer = handling.crashTime;
  }
}

void VehicleRoot::setDrive(float force, float engineBraking) {
  impl_->drive = std::isfinite(force) ? force : 0.0f;
  impl_->engineBraking = std::isfinite(engineBraking) ? std::max(0.0f, engineBraking) : 0.0f;
}

float VehicleRoot::driveForce() const { return impl_->drive; }

float VehicleRoot::speed() const {
  const engine::Rigidbody* rb = impl_->body.get();
  return rb ? glm::length(rb->velocity()) : 0.0f;
}

float VehicleRoot::forwardSpeed() const {
  const engine::Rigidbody* rb = impl_->body.get();
  return rb ? glm::dot(rb->velocity(), transform().forward()) : 0.0f;
}

bool VehicleRoot::reversing() const { return impl_->reversing; }
float VehicleRoot::accelInput() const {
  if (held) return 0.0f;
  return clamp01(impl_->reversing ? brakeInput : throttleInput);
}
float VehicleRoot::brakeAmount() const {
  if (held) return 1.0f;
  return clamp01(impl_->reversing ? throttleInput : brakeInput);
}
bool VehicleRoot::crashing() const { return impl_->crashTimer > 0.0f; }
int VehicleRoot::groundedWheelCount() const { return impl_->grounded; }
bool VehicleRoot::airborne() const { return impl_->wheels.empty() ? !impl_->padsGrounded : impl_->grounded == 0; }
void VehicleRoot::setPadsGrounded(bool grounded) { impl_->padsGrounded = grounded; }
bool VehicleRoot::bodyTouching() const { return impl_->bodyTouching; }
const std::vector<engine::Ref<Wheel>>& VehicleRoot::wheels() const { return impl_->wheels; }
Transmission* VehicleRoot::transmission() const { return impl_->transmission.get(); }
engine::Rigidbody& VehicleRoot::body() const { return *impl_->body; }

// --- Inside the physics step ---------------------------------------------------

void VehicleRoot::Impl::updateReversing(float forwardSpeed) {
  // A held car's full brake must not turn into driving backwards.
  if (!self.brakeIsReverse || self.held) {
    reversing = false;
  } else if (!reversing) {
    reversing = self.brakeInput > kPedalDown && self.throttleInput < kPedalDown && forwardSpeed < kStoppedSpeed;
  } else if (self.throttleInput > kPedalDown && forwardSpeed > -kStoppedSpeed) {
    reversing = false;
  }
}

void VehicleRoot::Impl::step(float dt) {
  engine::Rigidbody* rb = body.get();
  const float force = drive * clamp01(self.tractionFactor);
  const float resistance = engineBraking;
  drive = engineBraking = 0.0f;
  self.tractionFactor = 1.0f;
  if (!rb || !raycast || !rb->inWorld() || rb->isKinematic() || dt <= 0.0f) return;

  const Handling& h = self.handling;
  btRigidBody& chassis = rb->bulletBody();
  const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
  const btVector3 forward = basis.getColumn(2), up = basis.getColumn(1);
  const btVector3 velocity = chassis.getLinearVelocity();
  const float forwardSpeed = velocity.dot(forward);
  updateReversing(forwardSpeed);

  // Steering: less lock at speed, and the wheels turn at a limited rate.
  const float speedShare = clamp01(std::abs(forwardSpeed) / std::max(h.topSpeed, 1.0f));
  const float lock = h.maxSteerAngle + (h.highSpeedSteerAngle - h.maxSteerAngle) * speedShare;
  const float steerIn = self.held || !std::isfinite(self.steerInput) ? 0.0f : self.steerInput;
  const float steer = std::clamp(steerIn, -1.0f, 1.0f);
  const float maxTurn = h.steerRate * dt;
  steerAngle += std::clamp(steer * lock - steerAngle, -maxTurn, maxTurn);

  // Drive, faded out near the top speed in its direction.
  float wheelForce = force;
  if (wheelForce > 0.0f) wheelForce *= clamp01((h.topSpeed - forwardSpeed) / (0.05f * h.topSpeed + 0.1f));
  if (wheelForce < 0.0f) wheelForce *= clamp01((h.reverseTopSpeed + forwardSpeed) / (0.05f * h.reverseTopSpeed + 0.1f));

  const SteeringMode mode = self.steeringMode;
  const int n = raycast->getNumWheels();
  int driven = 0, locked = 0;
  for (const auto& w : wheels) {
    if (mode == SteeringMode::Skid || (w && w->driven)) ++driven;
    if (w && w->handbrake) ++locked;
  }
  const float brake = self.brakeAmount() * h.brakeForce;
  const float ebrake = self.held ? 0.0f : clamp01(self.ebrakeInput) * h.handbrakeForce;

  for (int i = 0; i < n; ++i) {
    const Wheel* w = wheels[i].get();
    btWheelInfo& wi = raycast->getWheelInfo(i);
    const bool steered = w && w->steered;
    float angle = 0.0f;
    if (mode == SteeringMode::Normal && steered) angle = steerAngle;
    if (mode == SteeringMode::Crab) angle = steerAngle;
    raycast->setSteeringValue(glm::radians(angle), i);

    float f = 0.0f;
    if (driven > 0 && (mode == SteeringMode::Skid || (w && w->driven))) {
      f = wheelForce / static_cast<float>(driven);
      if (mode == SteeringMode::Skid) {
        // Turning right: the left wheels (x < 0) push forward, the right ones back.
        const float side = mounts[i].x < 0.0f ? 1.0f : -1.0f;
        f += side * steer * h.skidSteerForce / static_cast<float>(driven);
      }
    }
    const bool handbrakeOn = w && w->handbrake && ebrake > 0.0f;
    float b = brake / static_cast<float>(n);
    if (handbrakeOn) b += ebrake / static_cast<float>(locked);
    wi.m_frictionSlip = h.grip * (handbrakeOn && self.ebrakeInput > 0.5f ? h.handbrakeGrip : 1.0f);
    // Bullet brakes only a wheel with no drive; brakes are impulses per step.
    if (b > 0.0f) {
      raycast->applyEngineForce(0.0f, i);
      raycast->setBrake(b * dt, i);
    } else if (f != 0.0f) {
      raycast->applyEngineForce(f, i);
      raycast->setBrake(0.0f, i);
    } else {
      raycast->applyEngineForce(0.0f, i);
      raycast->setBrake((h.rollingResistance + resistance) / static_cast<float>(n) * dt, i);
    }
  }

  // Air drag, and downforce while on the ground. Impulses: forces set here
  // would be cleared before the next step integrates them.
  const float v2 = velocity.length2();
  btVector3 push = -velocity * (h.drag * velocity.length());
  if (grounded > 0) push -= up * (h.downforce * v2);
  chassis.applyCentralImpulse(push * dt);

  // A body scraping the ground (a landing too hard for the springs, the
  // crease at a ramp's foot) is pushed at one or two points that seldom sit
  // on its middle line, and the push spins it about its up axis: a car held
  // straight would leave the crease a few degrees off and, after a long
  // jump, come down beside the road. The tyres steer the car; the spin the
  // scrape gave in this step is taken back.
  if (scrapingGround) {
    const btVector3 w = chassis.getAngularVelocity();
    chassis.setAngularVelocity(w - up * (w.dot(up) - lastYawRate));
  }
  raycast->updateVehicle(dt);
  lastYawRate = chassis.getAngularVelocity().dot(up);
  readOut();
}

void VehicleRoot::Impl::readOut() {
  const Handling& h = self.handling;
  grounded = 0;
  for (int i = 0; i < raycast->getNumWheels(); ++i) {
    btWheelInfo& wi = raycast->getWheelInfo(i);
    wi.m_rotation = std::fmod(wi.m_rotation, kTwoPi);  // keeps its precision on long drives
    if (wi.m_raycastInfo.m_isInContact) ++grounded;
    Wheel* w = wheels[i].get();
    if (!w) continue;
    const float length = wi.m_raycastInfo.m_suspensionLength;
    w->grounded_ = wi.m_raycastInfo.m_isInContact;
    w->centre_ = mounts[i] + glm::vec3(0, h.suspensionRestLength - length, 0);
    w->compression_ =
        h.suspensionTravel > 0.0f ? clamp01((h.suspensionRestLength + h.suspensionTravel - length) / (2.0f * h.suspensionTravel)) : 0.0f;
    w->steer_ = glm::degrees(wi.m_steering);
    float spin = glm::degrees(wi.m_rotation);
    if (spin < 0.0f) spin += 360.0f;
    w->spin_ = spin;
    w->slip_ = 1.0f - clamp01(wi.m_skidInfo);
  }
}

}  // namespace vehicle
