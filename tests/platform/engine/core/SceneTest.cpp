// Scenes by build index: loads at the end of the frame, objects that survive
// loads, single instances, and background loads held back.

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A single instance that survives scene loads; a later copy destroys its own object.
struct Keeper : Component {
  static inline Keeper* instance = nullptr;
  void awake() override {
    if (instance && instance != this) {
      gameObject().destroy();
      return;
    }
    instance = this;
    gameObject().dontDestroyOnLoad();
  }
  void onDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

struct Marker : Component {
  int value = 0;
  int awokeWith = -1;
  void awake() override { awokeWith = value; }
};

class Scenes : public testing_support::EngineFixture {
protected:
  Scenes() {
    Keeper::instance = nullptr;
    for (int i = 0; i < 3; ++i) {
      engine().registerScene(i, "scene" + std::to_string(i), [i](Scene& s) {
        s.createObject("keeper").addComponent<Keeper>();
        s.createObject("marker").addComponent<Marker>().value = i;
      });
    }
  }
};

TEST_F(Scenes, BuilderSettingsAreInPlaceBeforeAwake) {
  engine().loadSceneNow(1);
  EXPECT_EQ(engine().findObjectOfType<Marker>()->awokeWith, 1);
}

TEST_F(Scenes, LoadHappensAtTheEndOfTheFrameAndKeepsSurvivors) {
  engine().loadSceneNow(0);
  Keeper* first = Keeper::instance;
  Ref<Marker> oldMarker(engine().findObjectOfType<Marker>());
  engine().loadScene(2);
  EXPECT_EQ(engine().activeScene().buildIndex(), 0);
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), 2);
  EXPECT_EQ(oldMarker, nullptr);
  // The copy built by scene 2 has destroyed its own object by the end of the frame.
  frames(1);
  EXPECT_EQ(Keeper::instance, first);
  EXPECT_EQ(engine().findObjectsOfType<Keeper>().size(), 1u);
  EXPECT_EQ(engine().findObjectOfType<Marker>()->value, 2);
}

TEST_F(Scenes, BackgroundLoadWaitsForActivation) {
  engine().loadSceneNow(0);
  auto load = engine().loadSceneAsync(1);
  frames(10);
  EXPECT_EQ(engine().activeScene().buildIndex(), 0);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  load->allowSceneActivation = true;
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), 1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
}

TEST_F(Scenes, OneLoadOfASceneAtATime) {
  engine().loadSceneNow(0);
  auto load = engine().loadSceneAsync(1);
  EXPECT_EQ(engine().loadSceneAsync(1), load) << "the same load, not a second one";
  frames(3);
  engine().loadScene(1);  // lets the held load through
  EXPECT_TRUE(load->allowSceneActivation);
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), 1);
  EXPECT_TRUE(load->isDone());
  EXPECT_NE(engine().loadSceneAsync(0), load) << "a finished load is not handed back";
}

TEST_F(Scenes, UnknownBuildIndexIsLoggedNotLoaded) {
  engine().loadSceneNow(0);
  engine().loadScene(9);
  frames(1);
  EXPECT_EQ(engine().activeScene().buildIndex(), 0);
}

}  // namespace
