// Bodies, colliders and triggers in a scene's physics world, stepped by the
// engine's frame loop (1/60 s frames, 0.02 s physics steps).

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConstantForce.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TriangleMeshCollider.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Keeps trigger callbacks in the order they arrive, each as the event and the other object's name.
// Tests compare the whole list, so a repeated, missing or misordered event fails as surely as a
// wrong one.
struct TriggerLog : Component {
  std::vector<std::string> events;
  void onTriggerEnter(Collider& other) override { events.push_back("enter " + other.gameObject().name()); }
  void onTriggerExit(Collider& other) override { events.push_back("exit " + other.gameObject().name()); }
};

// Shared scene pieces for the tests below. Bodies made here fall under gravity unless a test
// switches it off or makes them kinematic, and an object without a Rigidbody serves as static.
class Physics : public testing_support::EngineFixture {
protected:
  PhysicsWorld& world() { return PhysicsWorld::of(scene()); }

  GameObject& ground() {
    GameObject& g = object("Ground");
    // A box 1 m thick centred at -0.5 puts the top face at y = 0, so a 1 m box resting on it has
    // its centre at 0.5, the height many tests expect.
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().setSize({100, 1, 100});
    return g;
  }

  // Adds the collider before the body. The opposite order is built by hand in the first test,
  // which holds that both end up attached.
  GameObject& box(std::string name, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& go = object(std::move(name));
    go.transform().setPosition(at);
    go.addComponent<BoxCollider>().setSize(size);
    go.addComponent<Rigidbody>();
    return go;
  }

  /// A trigger volume with a log, and a ball with a log gliding along +x
  /// through it at 5 m/s with no gravity.
  struct Crossing {
    GameObject* volume;
    TriggerLog* volumeLog;
    GameObject* ball;
    TriggerLog* ballLog;
  };
  // The ball's centre starts at x = -4. With radius 0.5 against a half width of 1 it touches the
  // volume at x = -1.5, after 2.5 m or 0.5 s, and leaves at x = 1.5, after 5.5 m or 1.1 s. The run
  // times in the tests using this depend on those two moments.
  Crossing crossing() {
    GameObject& v = object("Volume");
    v.addComponent<BoxCollider>().setTrigger(true);
    v.getComponent<BoxCollider>()->setSize({2, 2, 2});
    auto& vlog = v.addComponent<TriggerLog>();
    GameObject& b = object("Ball");
    b.transform().setPosition({-4, 0, 0});
    b.addComponent<SphereCollider>().setRadius(0.5f);
    auto& rb = b.addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setVelocity({5, 0, 0});
    auto& blog = b.addComponent<TriggerLog>();
    return {&v, &vlog, &b, &blog};
  }
};

TEST_F(Physics, BodyFallsAndRestsOnStaticGroundWhateverTheComponentOrder) {
  ground();
  GameObject& a = box("ColliderFirst", {0, 5, 0});
  GameObject& b = object("BodyFirst");
  b.transform().setPosition({3, 5, 0});
  b.addComponent<Rigidbody>();
  b.addComponent<BoxCollider>();
  // A fall of 4.5 m takes a little under 1 s, which leaves about 2 s for the boxes to settle.
  run(3.0);
  for (GameObject* go : {&a, &b}) {
    EXPECT_NEAR(go->transform().position().y, 0.5f, 0.05f) << go->name();
    EXPECT_TRUE(go->getComponent<BoxCollider>()->attachedRigidbody()) << go->name();
  }
  // The ground and the two boxes, so neither order of adding components loses a collider or
  // registers it twice.
  EXPECT_EQ(world().colliderCount(), 3u);
}

TEST_F(Physics, KinematicBodyStaysWhereItIsAndIsPlacedExactly) {
  ground();
  GameObject& k = box("Kinematic", {0, 5, 0});
  auto& rb = *k.getComponent<Rigidbody>();
  rb.setVelocity({0, -3, 0});
  rb.setKinematic(true);
  // Turning kinematic drops the velocity of -3 set just before; otherwise it could come back when
  // the body is made dynamic again.
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  rb.addForce({0, -1000, 0});
  run(1.0);
  // Compared exactly on purpose: a kinematic pose must come through the physics steps without even
  // a rounding error, and the force added above must leave no trace.
  EXPECT_EQ(k.transform().position(), glm::vec3(0, 5, 0));

  k.transform().setPosition({2, 7, 1});
  run(0.5);
  EXPECT_EQ(k.transform().position(), glm::vec3(2, 7, 1));

  // Dynamic again: it falls from where it was put.
  rb.setKinematic(false);
  run(3.0);
  EXPECT_NEAR(k.transform().position().y, 0.5f, 0.05f);
  // x = 2 shows that the fall began at the place set by code and not at the original x = 0.
  EXPECT_NEAR(k.transform().position().x, 2.0f, 0.05f);
}

TEST_F(Physics, KinematicBodyLeftAloneSleepsStillHoldsWhatFallsOnItAndWakesWhenMoved) {
  GameObject& k = box("Kinematic", {0, 2, 0});
  auto& rb = *k.getComponent<Rigidbody>();
  rb.setKinematic(true);
  run(0.5);
  // Half a second untouched is enough for sleep. The next part needs this state, since it drops a
  // box on a body that is already asleep.
  EXPECT_TRUE(rb.isSleeping());

  GameObject& falling = box("Falling", {0, 5, 0});
  run(2.0);
  // The kinematic box has its top at 2.5, so the 1 m box on it rests at 3.0. There is no ground in
  // this test, so nothing else could hold it there.
  EXPECT_NEAR(falling.transform().position().y, 3.0f, 0.05f);
  EXPECT_EQ(k.transform().position(), glm::vec3(0, 2, 0));

  // Moved by code: awake and placed exactly, and what rests on it goes along.
  k.transform().setPosition({0, 2.5f, 0});
  // Two frames last 1/30 s, enough for at least one 0.02 s step, while a single 1/60 s frame may
  // pass without any. It is also short enough that the moved body has not gone back to sleep.
  frames(2);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_EQ(k.transform().position(), glm::vec3(0, 2.5f, 0));
  run(1.0);
  EXPECT_NEAR(falling.transform().position().y, 3.5f, 0.05f);
}

TEST_F(Physics, MovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
  GameObject& b = box("Body", {0, 0, 0});
  auto& rb = *b.getComponent<Rigidbody>();
  rb.setUseGravity(false);
  rb.setVelocity({1, 0, 0});
  frames(3);
  b.transform().setPosition({10, 0, 0});
  run(1.0);
  // One second at 1 m/s from x = 10. The few centimetres covered before the jump must not be
  // added, nor may the old position be restored.
  EXPECT_NEAR(b.transform().position().x, 11.0f, 0.1f);
  // The jump of about 10 m must not be taken for motion, which would show up as a far higher
  // speed.
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Physics, CrossingATriggerGivesOneEnterAndOneExitOnBothObjects) {
  Crossing c = crossing();
  run(0.6);
  // At 0.6 s the ball's centre is near x = -1, inside the volume. The pair counts as one overlap
  // although both objects are told of it.
  EXPECT_EQ(world().overlapCount(), 1u);
  // At 2 s in total the ball is near x = 6, well clear of the volume, so the exit has been sent as
  // well.
  run(1.4);
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
  EXPECT_EQ(c.ballLog->events, (std::vector<std::string>{"enter Volume", "exit Volume"}));
  EXPECT_EQ(world().overlapCount(), 0u);
}

TEST_F(Physics, DisabledTriggerReportsNothing) {
  Crossing c = crossing();
  c.volume->getComponent<BoxCollider>()->setEnabled(false);
  run(2.0);
  EXPECT_TRUE(c.volumeLog->events.empty());
  EXPECT_TRUE(c.ballLog->events.empty());
}

TEST_F(Physics, LeavingTheWorldInsideAVolumeSendsNoExitAndComingBackANewEnter) {
  Crossing c = crossing();
  // Stopped and placed at the volume's centre, the ball changes the overlap only by leaving or
  // joining the world, never by gliding out.
  c.ball->getComponent<Rigidbody>()->setVelocity({0, 0, 0});
  c.ball->transform().setPosition({0, 0, 0});
  run(0.2);
  ASSERT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball"}));

  c.ball->setActive(false);
  run(0.2);
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball"}));
  // The overlap is forgotten without an event. Were it kept, the return below would look like a
  // continued overlap and give no new enter.
  EXPECT_EQ(world().overlapCount(), 0u);

  c.ball->setActive(true);
  run(0.2);
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball", "enter Ball"}));

  // Destroyed inside: no exit, nothing left behind.
  c.ball->destroy();
  run(0.2);
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball", "enter Ball"}));
  EXPECT_EQ(world().overlapCount(), 0u);
  // Only the volume's collider is left.
  EXPECT_EQ(world().colliderCount(), 1u);
}

TEST_F(Physics, TriggerCallbackThatDeactivatesThePickupIsSafe) {
  // The pickup rule of the game: the car's handler switches the pickup off
  // from inside its enter event.
  struct Picker : Component {
    int picked = 0;
    void onTriggerEnter(Collider& other) override {
      // Counted before the deactivation, so a second delivery for the same volume would show up as
      // 2.
      ++picked;
      other.gameObject().setActive(false);
    }
  };
  Crossing c = crossing();
  // The ball now carries two listeners, its log and this one. Both must hear the event even though
  // one of them switches the other object off.
  auto& picker = c.ball->addComponent<Picker>();
  run(2.0);
  EXPECT_EQ(picker.picked, 1);
  EXPECT_FALSE(c.volume->activeSelf());
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball"}));  // and never an exit
  // Both logs hold their enter, so switching an object off in the middle of delivery costs neither
  // side its event.
  EXPECT_EQ(c.ballLog->events, (std::vector<std::string>{"enter Volume"}));
  EXPECT_EQ(world().overlapCount(), 0u);
}

TEST_F(Physics, ConstantForceIsOffUntilEnabledAndThenFloatsTheBody) {
  GameObject& b = box("Body", {0, 10, 0});
  b.getComponent<Rigidbody>()->setMass(2.0f);
  auto& cf = b.addComponent<ConstantForce>();
  // Mass times gravity, 2 x 9.81 = 19.62 N upward, cancels the weight exactly. If the force acted
  // while disabled, the body would hover at y = 10 and the check after the first run would fail.
  cf.force = {0, 2.0f * 9.81f, 0};
  EXPECT_FALSE(cf.enabled());
  run(0.5);
  const float fallen = b.transform().position().y;
  // Free fall for 0.5 s covers about 1.2 m, to roughly y = 8.8.
  EXPECT_LT(fallen, 9.0f);

  cf.setEnabled(true);
  // The force only balances gravity and does not brake. Without this reset the body would keep
  // sinking at the nearly 5 m/s it has gained.
  b.getComponent<Rigidbody>()->setVelocity({0, 0, 0});
  run(1.0);
  EXPECT_NEAR(b.transform().position().y, fallen, 0.02f);
}

TEST_F(Physics, RaycastHitsSolidsAndPassesThroughTriggers) {
  ground();
  GameObject& v = object("Volume");
  v.transform().setPosition({0, 2, 0});
  v.addComponent<BoxCollider>().setTrigger(true);
  GameObject& b = box("Body", {0, 4, 0});
  // Keeps the box at y = 4, since a dynamic one would start to fall during the frames below and
  // spoil the exact distance.
  b.getComponent<Rigidbody>()->setKinematic(true);
  frames(2);  // the world is built at the first physics step

  auto hit = world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f);
  ASSERT_TRUE(hit);
  // From y = 10 down to the box's top at 4.5.
  EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, b.getComponent<Rigidbody>());
  EXPECT_EQ(hit->collider, b.getComponent<BoxCollider>());

  // The last argument names a body the ray ignores. It passes the box, then the trigger at y = 2,
  // and meets the ground at y = 0, which has no Rigidbody to report.
  hit = world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f, b.getComponent<Rigidbody>());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_FALSE(world().raycast({0, 10, 0}, {0, 1, 0}, 20.0f));
}

TEST_F(Physics, RaycastMeetsATurnedStaticBoxOnItsFacesRightUpToTheEdges) {
  // A 4 x 1 x 2 box turned about two axes; rays straight at its top face,
  // the last a centimetre from an edge, where a swept test rounds the edge.
  GameObject& g = object("Turned");
  // The right-hand factor applies first: a tilt about z, then a turn about y. No face is left
  // horizontal, so treating the box as aligned with the axes would give wrong points and normals.
  const glm::quat turn = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)) * glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
  g.transform().setPositionAndRotation({3, 1, -2}, turn);
  g.addComponent<BoxCollider>().setSize({4, 1, 2});
  frames(2);
  const glm::vec3 up = turn * glm::vec3(0, 1, 0);
  for (float x : {0.0f, 1.2f, -1.7f, 1.99f}) {
    // A point on the top face in the box's own frame, carried into the world. The half sizes are
    // 2, 0.5 and 1, so x = 1.99 lies 1 cm inside the edge. The ray starts 3 m out along the face's
    // normal, hence the distance of 3 expected below.
    const glm::vec3 onTop = g.transform().position() + turn * glm::vec3(x, 0.5f, 0.3f);
    const auto hit = world().raycast(onTop + up * 3.0f, -up, 10.0f);
    ASSERT_TRUE(hit) << x;
    EXPECT_NEAR(hit->distance, 3.0f, 1e-4f) << x;
    EXPECT_NEAR(glm::length(hit->point - onTop), 0.0f, 1e-4f) << x;
    EXPECT_NEAR(glm::dot(hit->normal, up), 1.0f, 1e-5f) << x;
    EXPECT_EQ(hit->collider, g.getComponent<BoxCollider>()) << x;
  }
  // A ray that grazes past the edge misses.
  const glm::vec3 past = g.transform().position() + turn * glm::vec3(2.01f, 0.5f, 0.3f);
  EXPECT_FALSE(world().raycast(past + up * 3.0f, -up, 10.0f));
}

TEST_F(Physics, AStaticColliderTakenAwayLetsWhatRestedOnItFallAndBackHoldsItAgain) {
  GameObject& floor = ground();
  GameObject& low = object("Low");
  // Top face at y = -5, so a body that drops through the upper floor comes to rest at -4.5.
  low.transform().setPosition({0, -5.5f, 0});
  low.addComponent<BoxCollider>().setSize({100, 1, 100});
  GameObject& b = box("Body", {0, 2, 0});
  run(2.0);
  ASSERT_NEAR(b.transform().position().y, 0.5f, 0.05f);
  // The body is at rest by now and may be asleep, so losing its support has to set it moving again
  // without any push from the test.
  floor.getComponent<BoxCollider>()->setEnabled(false);
  run(2.0);
  EXPECT_NEAR(b.transform().position().y, -4.5f, 0.05f) << "fell through to the lower floor";
  // The ray reaches down to y = -2, short of the lower floor at -5, and x = 20 keeps it clear of
  // the body, so only the upper floor could be hit.
  EXPECT_FALSE(world().raycast({20, 10, 0}, {0, -1, 0}, 12.0f)) << "the upper floor is out of the ray tests too";
  // Lifted before the floor returns, so that it lands on the floor from above instead of being
  // caught beneath it.
  b.transform().setPosition({0, 2, 0});
  floor.getComponent<BoxCollider>()->setEnabled(true);
  run(2.0);
  EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Physics, NonFiniteMotionNeverReachesTheTransform) {
  ground();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  GameObject& a = box("NanVelocity", {0, 2, 0});
  GameObject& b = box("InfiniteForce", {3, 2, 0});
  GameObject& c = box("HugeTorque", {-3, 2, 0});
  // Lets the bodies join the world first, so the bad values below go into bodies already being
  // simulated.
  run(0.1);
  a.getComponent<Rigidbody>()->setVelocity({nan, 0, 0});
  b.getComponent<Rigidbody>()->addForce({0, inf, 0});
  // Each component is finite, but its square overflows a float. Checking the input for NaN or
  // infinity would not catch this; the result has to be checked too.
  c.getComponent<Rigidbody>()->addTorque({3e38f, 3e38f, 3e38f}, ForceMode::Impulse);
  run(2.0);
  for (GameObject* go : {&a, &b, &c}) {
    const glm::vec3 p = go->transform().position();
    const glm::quat r = go->transform().rotation();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << go->name();
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z)) << go->name();
    const glm::vec3 v = go->getComponent<Rigidbody>()->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << go->name();
    // Still simulated: it rests on the ground again.
    EXPECT_NEAR(p.y, 0.5f, 0.1f) << go->name();
  }
}

}  // namespace

TEST_F(Physics, MovedStaticCollidersAreNoticedHoweverTheyMove) {
  // A static 1 m box is moved by code, by an ancestor, or after a change of
  // hierarchy; a downward ray at its new place must hit its top.
  enum class How { Itself, Parent, Grandparent, NewParent, AfterReEnable, SiblingColliderRemoved };
  // Each round builds its own hierarchy, so how one case moved its piece cannot help the next.
  for (How how : {How::Itself, How::Parent, How::Grandparent, How::NewParent, How::AfterReEnable,
                  How::SiblingColliderRemoved}) {
    GameObject& grandparent = object("Grandparent");
    GameObject& parent = object("Parent", &grandparent);
    GameObject& other = object("Other");
    GameObject& piece = object("Piece", &parent);
    auto& box = piece.addComponent<BoxCollider>();
    // A second collider on the same object, small enough to lie wholly inside the box, so it never
    // decides a ray. The last case removes it and checks that the box is still followed.
    auto& second = piece.addComponent<SphereCollider>();
    second.setRadius(0.1f);
    frames(2);
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f));

    switch (how) {
      case How::Itself: piece.transform().setPosition({30, 0, 0}); break;
      case How::Parent: parent.transform().setPosition({30, 0, 0}); break;
      case How::Grandparent: grandparent.transform().setPosition({30, 0, 0}); break;
      case How::NewParent:
        // False keeps the local pose. Both parents stand at the origin, so nothing moves yet, and
        // the frames below let a step see the new hierarchy before the new parent moves.
        piece.transform().setParent(&other.transform(), false);
        frames(2);
        other.transform().setPosition({30, 0, 0});
        break;
      case How::AfterReEnable:
        box.setEnabled(false);
        second.setEnabled(false);
        // A step with both colliders off takes them out of the world, so enabling them again is a
        // real rejoin and not a change that cancels itself within one step.
        frames(2);
        box.setEnabled(true);
        second.setEnabled(true);
        frames(2);
        parent.transform().setPosition({30, 0, 0});
        break;
      case How::SiblingColliderRemoved:
        second.destroy();
        frames(2);
        parent.transform().setPosition({30, 0, 0});
        break;
    }
    frames(2);
    const auto hit = world().raycast({30, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit) << static_cast<int>(how);
    EXPECT_EQ(hit->collider, &box) << static_cast<int>(how);
    EXPECT_NEAR(hit->point.y, 0.5f, 1e-3f) << static_cast<int>(how);
    // The old place must be empty as well, or the collider would have been copied and not moved.
    EXPECT_FALSE(world().raycast({0, 10, 0}, {0, -1, 0}, 20.0f)) << static_cast<int>(how);
    grandparent.destroy();
    // After the new-parent case the piece hangs under this object, otherwise under the
    // grandparent, so both have to go. A piece left at x = 30 could take the next round's hit.
    other.destroy();
    frames(1);
  }
}

TEST_F(Physics, VolumeMovedIntoThePathByItsParentIsEntered) {
  Crossing c = crossing();
  GameObject& holder = object("Holder");
  holder.transform().setPosition({0, 50, 0});
  // With the local pose kept, the volume goes up to the holder's height of 50 m, far above the
  // ball's path.
  c.volume->transform().setParent(&holder.transform(), false);
  // At 0.3 s the ball is near x = -2.5, 1 m short of touching, so the volume is back in the path
  // before the ball arrives.
  run(0.3);
  holder.transform().setPosition({0, 0, 0});
  run(1.7);
  EXPECT_EQ(c.volumeLog->events, (std::vector<std::string>{"enter Ball", "exit Ball"}));
}

TEST_F(Physics, ABodyStandingStillInAVolumeSeesEveryChangeOfTheOverlap) {
  // A crate that stands still inside a trigger is tested once and then
  // remembered; whatever changes the overlap must still end or renew it.
  enum class Change { VolumeMoved, CrateMoved, CrateShapeMoved, VolumeLeftAndCameBack, CrateLetGo, SecondVolume };
  // The lists hold the complete logs at the end of a round, including the first enter that is
  // checked before the change is made.
  struct Case {
    Change change;
    std::vector<std::string> volumeEvents;
    std::vector<std::string> secondEvents;
  };
  const std::vector<std::string> stays{"enter Crate"}, ends{"enter Crate", "exit Crate"};
  const Case cases[] = {
      {Change::VolumeMoved, ends, {}},
      {Change::CrateMoved, ends, {}},
      {Change::CrateShapeMoved, stays, {}},  // a shape change forgets the overlap, with no exit
      {Change::VolumeLeftAndCameBack, {"enter Crate", "enter Crate"}, {}},
      {Change::CrateLetGo, ends, {}},  // falls out of it
      {Change::SecondVolume, stays, {"enter Crate"}},
  };
  for (const Case& c : cases) {
    GameObject& volume = object("Volume");
    auto& trigger = volume.addComponent<BoxCollider>();
    trigger.setTrigger(true);
    trigger.setSize({2, 2, 2});
    auto& log = volume.addComponent<TriggerLog>();
    GameObject& second = object("Second");
    auto& secondLog = second.addComponent<TriggerLog>();
    // Half a metre wide in a 2 m volume, so the crate begins wholly inside. Being kinematic, it
    // stays there until the case changes something.
    GameObject& crate = box("Crate", {0, 0, 0}, glm::vec3(0.5f));
    crate.getComponent<Rigidbody>()->setKinematic(true);
    run(0.2);
    ASSERT_EQ(log.events, stays) << static_cast<int>(c.change);

    switch (c.change) {
      case Change::VolumeMoved: volume.transform().setPosition({10, 0, 0}); break;
      case Change::CrateMoved: crate.transform().setPosition({10, 0, 0}); break;
      case Change::CrateShapeMoved: crate.getComponent<BoxCollider>()->setCenter({10, 0, 0}); break;
      case Change::VolumeLeftAndCameBack:
        trigger.setEnabled(false);
        // Gives the world a step without the trigger, so the overlap is dropped and the return
        // counts as a new enter.
        run(0.1);
        trigger.setEnabled(true);
        break;
      // The crate is clear once it has dropped 1.25 m, the two half heights together. That takes
      // about 0.5 s, within the 1 s run below.
      case Change::CrateLetGo: crate.getComponent<Rigidbody>()->setKinematic(false); break;
      case Change::SecondVolume: {
        // Until now this object had only a log. Its new volume encloses a crate whose overlaps are
        // already remembered, and must be found although the crate has not moved.
        auto& t = second.addComponent<BoxCollider>();
        t.setTrigger(true);
        t.setSize({3, 3, 3});
        break;
      }
    }
    run(1.0);
    EXPECT_EQ(log.events, c.volumeEvents) << static_cast<int>(c.change);
    EXPECT_EQ(secondLog.events, c.secondEvents) << static_cast<int>(c.change);
    volume.destroy();
    second.destroy();
    crate.destroy();
    frames(1);
  }
}

// Bullet reads a triangle collider's own geometry: scaled with its object,
// and with a triangle that names a missing vertex left out, not read.
TEST_F(Physics, ATriangleColliderIsItsGeometryScaledWithItsBadTrianglesLeftOut) {
  auto square = std::make_shared<MeshGeometry>();
  for (glm::vec3 p : {glm::vec3(-1, 0, -1), glm::vec3(1, 0, -1), glm::vec3(1, 0, 1), glm::vec3(-1, 0, 1)}) {
    // Four corners of a flat 2 m square in the xz plane, so the highest valid index is 3.
    square->vertices.push_back({p});
  }
  // Two whole triangles, one past the last vertex, and a stray index.
  square->indices = {0, 2, 1, 0, 3, 2, 0, 1, 99, 3};
  // Copies the corners, then replaces the indices with one triangle naming vertex 7 of 4, leaving
  // nothing usable.
  auto lost = std::make_shared<MeshGeometry>(*square);
  lost->indices = {0, 1, 7};

  const auto place = [&](const char* name, glm::vec3 at, glm::vec3 scale, std::shared_ptr<const MeshGeometry> g) {
    GameObject& o = object(name);
    o.transform().setPosition(at);
    o.transform().setLocalScale(scale);
    o.addComponent<TriangleMeshCollider>().setGeometry(std::move(g));
  };
  // Covers x from -21 to -19. The stretched one covers 17 to 23, and z from -3 to 3.
  place("Plain", {-20, 0, 0}, glm::vec3(1.0f), square);
  place("Stretched", {20, 0, 0}, {3, 1, 3}, square);
  place("Lost", {0, 0, 40}, glm::vec3(1.0f), lost);
  frames(2);

  const auto hits = [&](glm::vec3 over) { return world().raycast(over + glm::vec3(0, 10, 0), {0, -1, 0}, 20.0f).has_value(); };
  // In the square's own frame this point is (-0.5, 0.5), inside triangle 0, 3, 2. The hit on the
  // stretched square falls in triangle 0, 2, 1, so each whole triangle is met once.
  EXPECT_TRUE(hits({-20.5f, 0, 0.5f}));
  EXPECT_FALSE(hits({-21.5f, 0, 0}));
  EXPECT_TRUE(hits({22.5f, 0, -2.5f})) << "three times as wide";
  EXPECT_FALSE(hits({23.5f, 0, 0}));
  EXPECT_FALSE(hits({0, 0, 40})) << "a collider with no whole triangle is left out";
  // The plain and stretched squares only: a collider left with no triangles is not counted either.
  EXPECT_EQ(world().colliderCount(), 2u);
}
