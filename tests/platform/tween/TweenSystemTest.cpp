// Tweens: timing in game and real time, per-tween time scale, callbacks,
// start values, shortest-way rotation, and tweens whose target goes away.

#include <cmath>
#include <stdexcept>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/tween/TweenSystem.h"
#include "support/EngineFixture.h"

using namespace engine;
using tween::Ease;
using tween::TweenSystem;

namespace {

// Stands in for a camera. The field-of-view tween in these tests reads and writes this plain
// field, so a test can compare it directly.
struct FakeCamera : Component {
  float fieldOfView = 60.0f;
};

class Tweens : public testing_support::EngineFixture {
protected:
  TweenSystem& tweens() { return TweenSystem::of(scene()); }
};

// A turn about +Y. At 0 forward is +Z and at 90 it is +X, so 170 and -170 both face almost -Z, 20
// degrees apart.
glm::quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

TEST_F(Tweens, ReachesItsEndValueExactlyAtItsDuration) {
  auto& parent = object("parent");
  // The offset parent tells world from local movement: the object sent to world (1, 2, 3) ends at
  // local (-9, 2, 3), while the one sent to local (1, 2, 3) ends at world (11, 2, 3).
  parent.transform().setPosition({10, 0, 0});
  auto& world = object("world", &parent);
  auto& local = object("local", &parent);
  auto& cam = object("camera").addComponent<FakeCamera>();
  int completed = 0;
  tweens().move(world.transform(), {1, 2, 3}, 1.0f).setOnComplete([&] { ++completed; });
  tweens().moveLocal(local.transform(), {1, 2, 3}, 1.0f).setOnComplete([&] { ++completed; });
  tweens().fieldOfView(cam, 90.0f, 1.0f).setOnComplete([&] { ++completed; });

  frames(30);  // half way: the default easing is OutQuad, 0.5 -> 0.75
  EXPECT_NEAR(cam.fieldOfView, 60.0f + 30.0f * 0.75f, 1e-3f);
  frames(29);
  EXPECT_EQ(completed, 0);
  // At frame 59 OutQuad has covered 1 - (1/60)^2 of the way, about 89.99, so an early snap to the
  // end value would show here.
  EXPECT_NE(cam.fieldOfView, 90.0f);
  frames(1);  // 60 frames = 1 s
  EXPECT_EQ(completed, 3);
  EXPECT_EQ(world.transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(local.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(cam.fieldOfView, 90.0f);
  EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(Tweens, IntegerTweenWritesThenCallsBackOnEveryUpdate) {
  int coins = 100;
  std::vector<int> seen;
  tweens()
      .valueInt([&] { return coins; }, [&](int v) { coins = v; }, coins + 2000, 1.3f)
      .setOnUpdate([&] { seen.push_back(coins); });
  // Runs 42 frames past the end, so a callback that kept firing after completion would raise the
  // count above 78.
  run(2.0);
  ASSERT_EQ(seen.size(), 78u);  // 1.3 s at 60 frames a second
  EXPECT_EQ(seen.back(), 2100);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The first callback must already see a written value, so the setter has to run before it;
  // otherwise the first entry would be the starting 100.
  EXPECT_GT(seen.front(), 100);
}

// A tween lasts its duration divided by its own scale and, unless it uses real time, by the game
// scale too: 1 / (2.0 * 0.5) is 1 s. With the game stopped at scale 0, only a real-time tween can
// end.
TEST_F(Tweens, DurationFollowsTheTweenScaleTheGameScaleAndTheClock) {
  struct Case { double gameScale; float tweenScale; bool realTime; double lastsSeconds; };
  for (const Case c : {Case{1.0, 0.3f, false, 1.0 / 0.3}, Case{0.5, 1.0f, false, 2.0},
                       Case{0.5, 1.0f, true, 1.0}, Case{0.0, 1.0f, true, 1.0}, Case{2.0, 0.5f, false, 1.0}}) {
    time().setTimeScale(c.gameScale);
    bool done = false;
    // With no getter or setter the tween writes nothing and serves as a plain timer.
    tweens().valueFloat(nullptr, nullptr, 1.0f, 1.0f)
        .setTimeScale(c.tweenScale)
        .setUseRealTime(c.realTime)
        .setOnComplete([&] { done = true; });
    // Stops nearly two frames short of the expected end; the next run goes 0.01 s past it, which
    // leaves room for frame rounding.
    run(c.lastsSeconds - 0.03);
    EXPECT_FALSE(done) << c.gameScale << " " << c.tweenScale << " " << c.realTime;
    run(0.04);
    EXPECT_TRUE(done) << c.gameScale << " " << c.tweenScale << " " << c.realTime;
  }
}

TEST_F(Tweens, StartValueIsReadWhenTheTweenBeginsAfterItsDelay) {
  auto& go = object();
  tweens().move(go.transform(), {1, 0, 0}, 1.0f).setEase(Ease::Linear);
  // Begins at 1 s from (1, 0, 0), where the first move ended, so at 1.5 s it is at (1, 0.5, 0). A
  // start value read at creation would be the origin and give x = 0.5.
  tweens().move(go.transform(), {1, 1, 0}, 1.0f).setEase(Ease::Linear).setDelay(1.0f);
  run(1.5);
  EXPECT_NEAR(glm::distance(go.transform().position(), glm::vec3(1, 0.5f, 0)), 0.0f, 1e-4f);
  run(0.5);
  EXPECT_EQ(go.transform().position(), glm::vec3(1, 1, 0));
}

TEST_F(Tweens, RotationTakesTheShortWayRound) {
  auto& go = object();
  go.transform().setRotation(yaw(170.0f));
  tweens().rotate(go.transform(), yaw(-170.0f), 1.0f).setEase(Ease::Linear);
  run(0.5);
  // Half way the short way is 180 degrees (facing -Z); the long way would face +Z.
  EXPECT_NEAR(go.transform().forward().z, -1.0f, 1e-4f);
  run(0.5);
  // Compares facing directions, since a quaternion and its negative are the same rotation and need
  // not match by component.
  EXPECT_NEAR(glm::dot(go.transform().forward(), yaw(-170.0f) * glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
}

TEST_F(Tweens, DestroyedTargetEndsTheTweenQuietly) {
  auto& mover = object("mover");
  auto& cameraObject = object("camera");
  auto& cam = cameraObject.addComponent<FakeCamera>();
  bool called = false;
  tweens().move(mover.transform(), {5, 0, 0}, 1.0f).setOnComplete([&] { called = true; });
  // Stays false while the camera lives, because the value never passes 90. After the destruction a
  // call would read a component that is gone.
  tweens().fieldOfView(cam, 90.0f, 1.0f).setOnUpdate([&] { called = cam.fieldOfView > 100.0f; });
  frames(10);
  mover.destroy();
  cameraObject.destroy();
  // Cleared after the destruction, so only what the tween system logs in the following frames
  // counts.
  log::clearRecentLines();
  frames(120);
  EXPECT_FALSE(called);
  EXPECT_EQ(tweens().runningCount(), 0u);
  EXPECT_TRUE(log::recentLines().empty());
}

TEST_F(Tweens, TransformTweenTiedToAnotherObjectEndsWhenItsTransformGoes) {
  auto& owner = object("owner");
  auto& child = object("child", &owner);
  auto& other = object("other");
  bool completed = false;
  // Tied to the owner so that killTarget(owner) ends it; the child it moves goes first.
  tweens().move(child.transform(), {5, 0, 0}, 1.0f).setTarget(owner).setOnComplete([&] { completed = true; });
  auto survivor = tweens().move(other.transform(), {1, 0, 0}, 1.0f);
  frames(10);
  child.destroy();
  frames(1);
  // With the 11 frames before, this passes the 60 the surviving tween needs, so it must finish
  // even though its neighbour lost its transform.
  EXPECT_NO_THROW(frames(60));
  EXPECT_FALSE(completed);
  EXPECT_EQ(other.transform().position(), glm::vec3(1, 0, 0));
  EXPECT_EQ(tweens().runningCount(), 0u);
}

TEST_F(Tweens, OnUpdateMayReplaceItselfWhileItRuns) {
  float value = 0.0f;
  int first = 0, second = 0;
  auto handle = tweens().valueFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
  // The capture is large enough to live on the heap, where a freed one is seen by the sanitizer.
  std::vector<int> ballast(64, 1);
  // The handle is captured by value, and the lambda is mutable so that its own copy can be used to
  // replace the callback.
  handle.setOnUpdate([&, ballast, handle]() mutable {
    first += ballast.front();
    // This replaces the callable now executing, so the system must keep the old one alive until it
    // returns. The new one takes over from the next frame: one call adds 2 to first, and the other
    // 59 frames go to second.
    handle.setOnUpdate([&] { ++second; });
    first += ballast.back();  // still this callback's own capture
  });
  run(1.0);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 59);
}

TEST_F(Tweens, KilledTweensStopWithoutCompletingAndOthersRunOn) {
  auto& a = object("a");
  auto& b = object("b");
  int completed = 0;
  const auto first = tweens().move(a.transform(), {1, 0, 0}, 1.0f).setOnComplete([&] { ++completed; }).id();
  tweens().rotate(a.transform(), yaw(90.0f), 1.0f).setOnComplete([&] { ++completed; });
  auto survivor = tweens().move(b.transform(), {1, 0, 0}, 1.0f).setOnComplete([&] { ++completed; });
  frames(10);
  tweens().kill(first);
  EXPECT_TRUE(tweens().isTweening(a.transform()));
  // Only the rotation is left on this transform, as the move was already killed by its id, hence a
  // count of 1.
  EXPECT_EQ(tweens().killTarget(a.transform()), 1u);
  const glm::vec3 stoppedAt = a.transform().position();
  run(1.0);
  // The one completion belongs to the tween on b; neither way of killing calls the completion
  // callback.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(a.transform().position(), stoppedAt);
  EXPECT_FALSE(survivor.running());
  survivor.setTimeScale(2.0f);  // an ended tween's handle does nothing
}

TEST_F(Tweens, ThrowingSetterEndsItsTweenAndThrowingCallbackDoesNot) {
  int updates = 0;
  float value = 0.0f;
  // The setter fails on its first write, which ends the tween before its update callback can run,
  // so this one adds nothing to updates.
  tweens().valueFloat([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f)
      .setOnUpdate([&] { ++updates; });
  tweens().valueFloat([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
      .setOnUpdate([&] {
        ++updates;
        throw std::runtime_error("callback broke");
      });
  run(1.0);
  EXPECT_TRUE(log::recentlyLogged("setter broke"));
  EXPECT_TRUE(log::recentlyLogged("callback broke"));
  EXPECT_EQ(updates, 60);  // only the second tween's, every frame
  EXPECT_EQ(value, 1.0f);
}

// Starts a tween from inside a frame, in start(). Its callbacks hold this, so the component must
// outlive the tween.
struct StartsTweenOnStart : Component {
  float value = 0.0f;
  bool done = false;
  void start() override {
    TweenSystem::of(*this).valueFloat([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.5f)
        .setOnComplete([this] { done = true; });
  }
};

TEST_F(Tweens, TweenStartedDuringAFrameLastsItsWholeDuration) {
  auto& c = object().addComponent<StartsTweenOnStart>();
  // The 0.5 s tween needs 30 frames after the one it started in. If the starting frame counted, it
  // would already be done here.
  frames(30);  // start() ran in frame 1; 29 more frames are 29/60 s
  EXPECT_FALSE(c.done);
  frames(1);
  EXPECT_TRUE(c.done);
}

}  // namespace
