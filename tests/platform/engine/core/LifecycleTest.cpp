// The order in which the engine calls components, and how activation,
// enabling and destruction change it.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Runs whole frames of the engine and checks which component callbacks ran and in what order.
// Recorder components append "id.callback" strings to the shared g_calls, so a test builds
// objects, steps frames, then compares that log with an expected list or counts entries in it.
// Other components, a scene system and an engine service throw, spawn or skip updates to disturb
// the normal run. Where only later frames matter, a test clears g_calls after its setup frames,
// and fixed updates are dropped from some comparisons because not every frame has a physics step.
std::vector<std::string> g_calls;

struct Recorder : Component {
  std::string id = "r";
  void awake() override { g_calls.push_back(id + ".awake"); }
  void onEnable() override { g_calls.push_back(id + ".onEnable"); }
  void start() override { g_calls.push_back(id + ".start"); }
  void fixedUpdate() override { g_calls.push_back(id + ".fixedUpdate"); }
  void update() override { g_calls.push_back(id + ".update"); }
  void lateUpdate() override { g_calls.push_back(id + ".lateUpdate"); }
  void onDisable() override { g_calls.push_back(id + ".onDisable"); }
  void onDestroy() override { g_calls.push_back(id + ".onDestroy"); }
};

class Lifecycle : public testing_support::EngineFixture {
protected:
  // The log is a global shared by the tests of one run, so entries left by an earlier test would
  // break the exact comparisons.
  Lifecycle() { g_calls.clear(); }
  Recorder& recorder(GameObject& go, std::string id) {
    // The hold delays awake until this function returns, so the id is set before the first entry
    // is written. By the time the caller has the reference, a recorder on an active object has
    // already logged awake and onEnable.
    auto hold = engine().holdAwakes();
    auto& r = go.addComponent<Recorder>();
    r.id = std::move(id);
    return r;
  }
};

TEST_F(Lifecycle, FirstFrameRunsStartBeforeUpdateAndPhysicsBeforeUpdate) {
  // 1/60 s frames with a 0.02 s physics step: the first step is due in frame 2.
  recorder(object(), "a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
  // One frame is about 0.0167 s, short of the 0.02 s step; two make about 0.0333 s, past one step
  // but short of the second at 0.04 s. Hence exactly one fixedUpdate, ahead of the second update.
  frames(2);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable", "a.start", "a.update", "a.lateUpdate",
                                               "a.fixedUpdate", "a.update", "a.lateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWakesWhenItsAncestorIsActivated) {
  auto& parent = object("parent");
  parent.setActive(false);
  auto& child = object("child", &parent);
  auto& r = recorder(child, "c");
  r.setEnabled(false);  // awake still runs for a disabled component
  // The child's own flag is on, but its inactive parent holds back even awake.
  EXPECT_TRUE(g_calls.empty());
  parent.setActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake"}));
  r.setEnabled(true);
  // Switching off the parent disables the child's component without changing the child's own flag,
  // which is why activeSelf stays true below.
  parent.setActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable", "c.onDisable"}));
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
  auto& go = object();
  recorder(go, "d");
  Ref<GameObject> ref(go);
  frames(2);
  g_calls.clear();
  go.destroy();
  // destroy() only marks the object: it stays reachable and gets one more update and lateUpdate
  // before onDisable and onDestroy.
  EXPECT_NE(ref, nullptr);
  frames(1);
  EXPECT_EQ(ref, nullptr);
  // Whether a physics step falls in this frame depends on the time accumulated so far, which is
  // not what is tested here.
  std::erase(g_calls, "d.fixedUpdate");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"d.update", "d.lateUpdate", "d.onDisable", "d.onDestroy"}));
}

TEST_F(Lifecycle, RefToDestroyedTargetIsNullAndThrowsOnUse) {
  auto& go = object();
  auto& r = go.addComponent<Recorder>();
  Ref<Recorder> ref(r);
  EXPECT_EQ(ref->id, "r");
  go.destroy();
  frames(1);
  EXPECT_FALSE(ref);
  // The arrow operator itself throws, before id is read. A Ref that never had a target behaves the
  // same as one whose target is gone.
  EXPECT_THROW((void)ref->id, MissingReference);
  EXPECT_THROW((void)Ref<Recorder>()->id, MissingReference);
}

struct Thrower : Component {
  int updates = 0;
  void update() override {
    // Counted before the throw, so the total shows how often the engine called in, not how often
    // the call succeeded.
    ++updates;
    throw std::out_of_range("index 7");
  }
};

TEST_F(Lifecycle, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  auto& t = object("bad").addComponent<Thrower>();
  // Created after the thrower, so its update comes later in the same pass and would be lost if the
  // exception ended the pass.
  recorder(object("good"), "g");
  frames(2);
  EXPECT_EQ(t.updates, 2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "g.update"), 2);
  // The logged text joins the type name, the callback name and the exception's what().
  EXPECT_TRUE(log::recentlyLogged("Thrower.update: index 7"));
}

struct ThrowingSystem : SceneSystem {
  explicit ThrowingSystem(Scene&) {}
  int steps = 0;
  int afters = 0;
  void fixedStep(double) override {
    ++steps;
    throw std::runtime_error("solver blew up");
  }
  void afterUpdate() override {
    ++afters;
    throw std::runtime_error("overlap pass failed");
  }
};

struct ThrowingService : EngineService {
  explicit ThrowingService(Engine&) {}
  int ends = 0;
  void beginFrame() override { throw std::runtime_error("begin failed"); }
  void endFrame() override {
    ++ends;
    throw std::runtime_error("end failed");
  }
};

TEST_F(Lifecycle, ThrowingSystemOrServiceIsLoggedAndTheFrameGoesOn) {
  auto& sys = scene().sceneSystem<ThrowingSystem>();
  auto& svc = engine().service<ThrowingService>();
  recorder(object("good"), "g");
  frames(3);
  EXPECT_EQ(sys.afters, 3);
  EXPECT_GE(sys.steps, 2);  // fixed steps go on too (the first frame may have none)
  EXPECT_EQ(svc.ends, 3);
  // The late pass is reached in all three frames, although beginFrame and any fixed step threw
  // earlier in them.
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "g.lateUpdate"), 3);
  EXPECT_TRUE(log::recentlyLogged("ThrowingSystem.fixedStep: solver blew up"));
  EXPECT_TRUE(log::recentlyLogged("ThrowingSystem.afterUpdate: overlap pass failed"));
  EXPECT_TRUE(log::recentlyLogged("ThrowingService.beginFrame: begin failed"));
  EXPECT_TRUE(log::recentlyLogged("ThrowingService.endFrame: end failed"));
}

TEST_F(Lifecycle, FindsWalkTheSceneInCreationOrder) {
  auto& a = object("a");
  a.setTag("Player");
  auto& b = object("b", &a);
  recorder(b, "b");
  auto& c = object("c", &b);
  auto& rc = recorder(c, "c");
  // The tree is a > b > c, while the recorders are added in the order b, c, a, so a search in
  // order of adding would find b's first.
  auto& ra = recorder(a, "a");
  // Object order decides, not the order the components were added in.
  EXPECT_EQ(engine().findObjectOfType<Recorder>(), &ra);
  EXPECT_EQ(engine().findObjectsOfType<Recorder>().size(), 3u);
  EXPECT_EQ(engine().findWithTag("Player"), &a);
  // The search starts at the object itself, so a's own recorder wins over those of b and c.
  EXPECT_EQ(a.getComponentInChildren<Recorder>(), &ra);
  // Going upwards also starts at the object itself: the plain search stops at the nearest match,
  // the topmost one goes on to the outermost.
  EXPECT_EQ(c.getComponentInParent<Recorder>(), &rc);
  EXPECT_EQ(c.getTopmostComponentInParent<Recorder>(), &ra);
  a.setActive(false);
  // Finds skip inactive objects, and with the root off the whole tree is out of reach.
  EXPECT_EQ(engine().findWithTag("Player"), nullptr);
  EXPECT_EQ(engine().findObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, ChildOrderAndWorldTransform) {
  auto& parent = object("p");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  auto& first = object("first", &parent);
  object("second", &parent);
  first.transform().setLocalPosition({0, 0, 1});
  EXPECT_EQ(parent.transform().child(1).gameObject().name(), "second");
  EXPECT_THROW(parent.transform().child(2), std::out_of_range);
  // A 90 degree turn about y carries the local offset (0, 0, 1) to world (1, 0, 0), so x is 10 + 1
  // = 11 and z is 0.
  const glm::vec3 p = first.transform().position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  first.transform().setParent(nullptr);  // keeps its world place
  EXPECT_NEAR(first.transform().position().x, 11.0f, 1e-5f);
}

}  // namespace

namespace {

/// Has only a lateUpdate: the engine leaves it out of the other passes.
struct LateOnly : Component {
  std::string id = "l";
  void lateUpdate() override { g_calls.push_back(id + ".lateUpdate"); }
};

/// In its second update, adds a new recorder and enables a disabled one.
struct Spawner : Component {
  // Must be set before the second update, which uses it without a null check.
  Recorder* sleeper = nullptr;
  int updates = 0;
  void update() override {
    if (++updates != 2) return;
    // Marks the log, so that callbacks listed after it are seen to run from within this update.
    g_calls.push_back("spawn");
    {
      // The inner block ends the hold before the sleeper is enabled, so the new recorder becomes
      // live first.
      auto hold = engine().holdAwakes();
      gameObject().scene().createObject("Fresh").addComponent<Recorder>().id = "n";
    }
    sleeper->setEnabled(true);
  }
};

// Takes the log by value, so filtering leaves g_calls itself untouched.
std::vector<std::string> without(std::vector<std::string> calls, const std::string& suffix) {
  std::erase_if(calls, [&](const std::string& c) { return c.ends_with(suffix); });
  return calls;
}

}  // namespace

TEST_F(Lifecycle, EachPassKeepsTheOrderComponentsBecameLiveIn) {
  recorder(object("A"), "a");
  auto& late = object("B").addComponent<LateOnly>();
  late.id = "b";
  recorder(object("C"), "c");
  // Lets the start calls pass, so that the frame examined holds only the regular passes.
  frames(3);
  g_calls.clear();
  frames(1);
  EXPECT_EQ(without(g_calls, ".fixedUpdate"),
            (std::vector<std::string>{"a.update", "c.update", "a.lateUpdate", "b.lateUpdate", "c.lateUpdate"}));

  // Enabled again, a component joins each of its passes at the end.
  late.setEnabled(false);
  late.setEnabled(true);
  g_calls.clear();
  frames(1);
  EXPECT_EQ(without(g_calls, ".fixedUpdate"),
            (std::vector<std::string>{"a.update", "c.update", "a.lateUpdate", "c.lateUpdate", "b.lateUpdate"}));
}

TEST_F(Lifecycle, ComponentMadeLiveDuringUpdateStartsInTheNextFrame) {
  auto& sleeper = recorder(object("Sleeper"), "m");
  // It has already had awake but no frame has run, so its start is still owed; enabling it later
  // logs onEnable without a second awake.
  sleeper.setEnabled(false);
  auto& spawner = object("Spawner").addComponent<Spawner>();
  spawner.sleeper = &sleeper;
  // Uses up the spawner's first update, which does nothing, so the spawning falls in the frame
  // recorded next.
  frames(1);
  g_calls.clear();
  frames(1);  // the spawner's second update
  EXPECT_EQ(without(g_calls, ".fixedUpdate"), (std::vector<std::string>{"spawn", "n.awake", "n.onEnable", "m.onEnable"}));
  g_calls.clear();
  frames(1);
  // In the order they became live: the new one first.
  const std::vector<std::string> expected{"n.start", "m.start", "n.update", "m.update", "n.lateUpdate", "m.lateUpdate"};
  EXPECT_EQ(without(g_calls, ".fixedUpdate"), expected);
}

namespace {

struct LookOnly : Component {
  int updates = 0;
  void update() override {
    ++updates;
    // Asked on every update, but it has an effect only while frames are not being drawn.
    skipUpdatesUntilFramesDrawn();
  }
};

}  // namespace

TEST_F(Lifecycle, UpdatesSkippedUntilFramesAreDrawnComeBackThenAndAfterAReEnable) {
  GameObject& go = object("Spinner");
  auto& look = go.addComponent<LookOnly>();
  frames(5);
  ASSERT_EQ(look.updates, 1);  // the first update asked to be left out
  // Disabled and enabled again while nothing is drawn: still left out.
  look.setEnabled(false);
  look.setEnabled(true);
  frames(5);
  EXPECT_EQ(look.updates, 1);

  engine().setFramesDrawn(true);
  frames(3);
  // The one update from before plus three drawn frames makes 4.
  EXPECT_EQ(look.updates, 4);  // drawn frames: it asks again, in vain
  look.setEnabled(false);
  look.setEnabled(true);
  frames(2);
  // 4 plus two frames is 6; being listed twice would have given 8.
  EXPECT_EQ(look.updates, 6);  // listed once, not twice
}
