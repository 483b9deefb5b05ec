// Timed sequences and delayed calls: each kind of wait, and every way a
// sequence ends.

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Coroutines on a component note the frame or physics step count as they go, and the tests advance
// the engine and compare those notes with the wait asked for. A sequence belongs to the component
// that started it, so the tests also end that ownership in several ways. Delayed calls, which have
// the same tie to their component, and a sequence that throws are covered last.
struct Runner : Component {
  std::vector<std::uint64_t> stepFrames;
  Sequence waitGame(double s) {
    stepFrames.push_back(engine().time().frameCount());
    co_await WaitForSeconds{s};
    stepFrames.push_back(engine().time().frameCount());
  }
  Sequence waitReal(double s) {
    co_await WaitForSecondsRealtime{s};
    stepFrames.push_back(engine().time().frameCount());
  }
  Sequence waitFrames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForNextFrame{};
      stepFrames.push_back(engine().time().frameCount());
    }
  }
  // Notes physics steps instead of frames, since the two do not line up.
  Sequence waitSteps(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForFixedUpdate{};
      stepFrames.push_back(engine().time().physicsStepCount());
    }
  }
};

class Sequences : public testing_support::EngineFixture {
protected:
  Runner& runner() { return object("runner").addComponent<Runner>(); }
};

TEST_F(Sequences, RunsAtOnceUpToItsFirstWait) {
  auto& r = runner();
  r.startSequence(r.waitGame(1.0));
  // The note made before the wait is there without a single frame having run.
  EXPECT_EQ(r.stepFrames.size(), 1u);
}

TEST_F(Sequences, GameSecondsWaitEndsAtItsTime) {
  auto& r = runner();
  r.startSequence(r.waitGame(1.0));
  // 59 frames are about 0.983 s, just short of the wait; the 60th completes it.
  frames(59);
  EXPECT_EQ(r.stepFrames.size(), 1u);
  frames(1);
  EXPECT_EQ(r.stepFrames, (std::vector<std::uint64_t>{0, 60}));
}

TEST_F(Sequences, ZeroSecondWaitLastsOneFrame) {
  auto& r = runner();
  r.startSequence(r.waitGame(0.0));
  EXPECT_EQ(r.stepFrames.size(), 1u);
  frames(1);
  EXPECT_EQ(r.stepFrames, (std::vector<std::uint64_t>{0, 1}));
}

TEST_F(Sequences, RealTimeWaitRunsWhileTheGameIsFrozen) {
  time().setTimeScale(0.00001);
  auto& r = runner();
  r.startSequence(r.waitReal(4.8));
  r.startSequence(r.waitGame(1.0));
  // Game time moves only 0.000048 s in this run, while 4.8 real seconds are 288 frames. The 0 in
  // the result is waitGame's note before its wait, as waitReal makes none.
  run(4.8);
  // The real-time wait ended at frame 288; the game-time one is far away.
  EXPECT_EQ(r.stepFrames, (std::vector<std::uint64_t>{0, 288}));
}

TEST_F(Sequences, NextFrameAndNextPhysicsStep) {
  auto& r = runner();
  r.startSequence(r.waitFrames(3));
  frames(3);
  EXPECT_EQ(r.stepFrames, (std::vector<std::uint64_t>{1, 2, 3}));
  // Frame numbers must not mix with the step counts that follow.
  r.stepFrames.clear();
  r.startSequence(r.waitSteps(2));
  run(0.1);  // five physics steps of 0.02 s
  EXPECT_EQ(r.stepFrames.size(), 2u);
  EXPECT_EQ(r.stepFrames[1], r.stepFrames[0] + 1);
}

enum class Ending { Disable, Deactivate, Destroy, SceneLoad, StopAll };

class SequenceEnds : public Sequences, public ::testing::WithParamInterface<Ending> {};

TEST_P(SequenceEnds, EndedSequenceNeverResumes) {
  engine().registerScene(5, "other", [](Scene&) {});
  auto& r = runner();
  // Far longer than the test runs, so the sequence cannot finish by itself.
  r.startSequence(r.waitFrames(100));
  frames(2);
  switch (GetParam()) {
    case Ending::Disable: r.setEnabled(false); break;
    case Ending::Deactivate: r.gameObject().setActive(false); break;
    case Ending::Destroy: r.gameObject().destroy(); break;
    case Ending::SceneLoad: engine().loadScene(5); break;
    case Ending::StopAll: r.stopAllSequences(); break;
  }
  const auto steps = r.stepFrames.size();
  Ref<Runner> ref(r);
  // Switching the component on again must not revive the sequence that switching it off had ended.
  if (GetParam() == Ending::Disable) r.setEnabled(true);
  if (GetParam() == Ending::Deactivate) r.gameObject().setActive(true);
  frames(3);
  if (ref) {
    EXPECT_EQ(ref->stepFrames.size(), GetParam() == Ending::Destroy || GetParam() == Ending::SceneLoad ? steps + 1 : steps);
  }
  EXPECT_EQ(engine().scheduler().hasSequences(r), false);
}

INSTANTIATE_TEST_SUITE_P(All, SequenceEnds,
                         ::testing::Values(Ending::Disable, Ending::Deactivate, Ending::Destroy, Ending::SceneLoad,
                                           Ending::StopAll));

struct Invoker : Component {
  // Game times of the calls; the single call stores its time negated to tell it from the repeating
  // ones.
  std::vector<double> at;
};

TEST_F(Sequences, DelayedCallsSingleAndRepeating) {
  auto& c = object().addComponent<Invoker>();
  c.invoke([&] { c.at.push_back(-c.engine().time().time()); }, 0.5);
  c.invokeRepeating([&] { c.at.push_back(c.engine().time().time()); }, 1.0, 1.0);
  // Just past 3 s, so the calls at 0.5, 1, 2 and 3 are in and the one at 4 is not.
  run(3.01);
  ASSERT_EQ(c.at.size(), 4u);
  EXPECT_NEAR(c.at[0], -0.5, 1e-6);
  EXPECT_NEAR(c.at[1], 1.0, 1e-6);
  EXPECT_NEAR(c.at[3], 3.0, 1e-6);
  c.cancelInvokes();
  run(2);
  EXPECT_EQ(c.at.size(), 4u);
}

TEST_F(Sequences, DelayedCallsEndWithTheirComponent) {
  auto& c = object().addComponent<Invoker>();
  int calls = 0;
  c.invokeRepeating([&] { ++calls; }, 0.1, 0.1);
  run(0.25);
  EXPECT_EQ(calls, 2);
  // The object goes at the end of the next frame, at about 0.267 s, before the third call is due
  // at 0.3 s.
  c.gameObject().destroy();
  run(1);
  EXPECT_EQ(calls, 2);
}

struct Throwing : Component {
  int after = 0;
  // Waits first, so the exception comes out of a resume inside the engine's frame and not out of
  // startSequence.
  Sequence boom() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("sequence broke");
    ++after;
  }
};

TEST_F(Sequences, ThrowingSequenceEndsAndIsLogged) {
  auto& t = object().addComponent<Throwing>();
  t.startSequence(t.boom());
  frames(3);
  EXPECT_EQ(t.after, 0);
  EXPECT_FALSE(engine().scheduler().hasSequences(t));
  EXPECT_TRUE(log::recentlyLogged("Throwing.sequence: sequence broke"));
}

}  // namespace
