// What a dying component's last callbacks may start: nothing of it may run
// or stay reachable once its object (or the component alone, or its scene)
// is gone.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

int g_lateRuns = 0;

Sequence lateSequence() {
  co_await WaitForNextFrame{};
  ++g_lateRuns;
}

// Its onDestroy asks for more work on itself: a delayed call and a sequence.
struct Clinger : Component {
  void onDestroy() override {
    invoke([] { ++g_lateRuns; }, 0);
    startSequence(lateSequence());
  }
};

int g_lateDisables = 0;

struct Counter : Component {
  void update() override { ++g_lateRuns; }
  void onDisable() override { ++g_lateDisables; }
};

// Its onDestroy adds a component and a child object to its dying object.
Ref<GameObject> g_lateChild;

struct Grower : Component {
  void onDestroy() override {
    gameObject().addComponent<Counter>();
    g_lateChild = gameObject().scene().createObject("LateChild", gameObject());
    g_lateChild->addComponent<Counter>();
  }
};

enum class End { DestroyObject, DestroyComponent, LoadScene };

class Destruction : public testing_support::EngineFixture, public ::testing::WithParamInterface<End> {
protected:
  Destruction() {
    g_lateRuns = 0;
    engine().registerScene(0, "first", [](Scene& s) { s.createObject("dying").addComponent<Clinger>(); });
    engine().registerScene(1, "second", [](Scene&) {});
    engine().loadSceneNow(0);
  }
};

TEST_P(Destruction, WorkStartedInOnDestroyNeverRuns) {
  Clinger* c = engine().findObjectOfType<Clinger>();
  ASSERT_NE(c, nullptr);
  frames(2);
  switch (GetParam()) {
    case End::DestroyObject: c->gameObject().destroy(); break;
    case End::DestroyComponent: c->destroy(); break;
    case End::LoadScene: engine().loadScene(1); break;
  }
  frames(5);
  EXPECT_EQ(g_lateRuns, 0);
  // A further load must not touch the dead component's entries either.
  engine().loadScene(1);
  frames(2);
  EXPECT_EQ(g_lateRuns, 0);
}

INSTANTIATE_TEST_SUITE_P(All, Destruction, ::testing::Values(End::DestroyObject, End::DestroyComponent, End::LoadScene));

class LateGrowth : public testing_support::EngineFixture {};

TEST_F(LateGrowth, ComponentsAndChildrenAddedWhileDyingGoWithTheObject) {
  g_lateRuns = 0;
  g_lateDisables = 0;
  auto& go = object("dying");
  go.addComponent<Grower>();
  frames(2);
  go.destroy();
  frames(1);
  EXPECT_EQ(g_lateChild, nullptr) << "a child made in onDestroy outlived its parent";
  // Both late components were enabled, so both let go of what onEnable took.
  EXPECT_EQ(g_lateDisables, 2);
  g_lateRuns = 0;
  frames(3);
  EXPECT_EQ(g_lateRuns, 0);
}

}  // namespace
