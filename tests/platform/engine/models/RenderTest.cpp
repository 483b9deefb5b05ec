// Render models with behaviour of their own: legacy animations, the active
// camera, quality levels.

#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/render/Animation.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/QualitySettings.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Render : public testing_support::EngineFixture {
protected:
  // Makes a door that rises from 0 to 2 in one second, so its height is twice the clip time: 1.0
  // at half a second.
  Animation& door(AnimationClip::Wrap wrap) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Door_Open";
    clip->length = 1.0f;
    clip->wrap = wrap;
    clip->positionKeys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}};
    auto& a = object("Door").addComponent<Animation>();
    a.addClip(clip);
    return a;
  }
  float height(const Animation& a) { return a.transform().localPosition().y; }
};

TEST_F(Render, AnimationPlaysOnceHoldsItsLastPoseAndStops) {
  Animation& a = door(AnimationClip::Wrap::Once);
  ASSERT_TRUE(a.play("Door_Open"));
  run(0.5);
  EXPECT_NEAR(height(a), 1.0f, 0.05f);
  EXPECT_TRUE(a.isPlaying("Door_Open"));
  // 1.1 s in total is past the end, where the pose is held at exactly 2 instead of running on.
  run(0.6);
  EXPECT_FLOAT_EQ(height(a), 2.0f);
  EXPECT_FALSE(a.isPlaying());

  // Backwards from the end closes it again, at twice the speed.
  a["Door_Open"].speed = -2;
  // Starts from the end because the speed is negative. At double speed 0.25 s covers half the
  // clip, back to height 1, and the whole way takes 0.5 s, which the 0.55 s run below exceeds.
  a.play("Door_Open");
  run(0.25);
  EXPECT_NEAR(height(a), 1.0f, 0.1f);
  run(0.3);
  EXPECT_FLOAT_EQ(height(a), 0.0f);
  EXPECT_FALSE(a.isPlaying());
}

TEST_F(Render, PingPongAnimationTurnsAtTheEnd) {
  Animation& a = door(AnimationClip::Wrap::PingPong);
  a.play("Door_Open");
  // Up for one second and down for half a second: clip time 0.5, height 1.
  run(1.5);
  EXPECT_NEAR(height(a), 1.0f, 0.05f);
  EXPECT_TRUE(a.isPlaying());
}

TEST_F(Render, AVisualOnlyAnimationMovesNothingUntilFramesAreDrawnAndThenIsInStep) {
  // Two doors on the same clip, one culled when nothing draws: headless it
  // stays put while its clock runs, and once frames are drawn it shows the
  // pose the other one has.
  Animation& shown = door(AnimationClip::Wrap::PingPong);
  Animation& culled = door(AnimationClip::Wrap::PingPong);
  culled.culling = Animation::Culling::WhenDrawn;
  culled.transform().setLocalPosition({0, -1, 0});
  shown.play();
  culled.play();
  run(0.5);
  EXPECT_NEAR(height(shown), 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(height(culled), -1.0f);
  // Headless its clock is worked out when read, not ticked: the same time
  // but for rounding.
  EXPECT_NEAR(culled["Door_Open"].time, shown["Door_Open"].time, 1e-5f);

  engine().setFramesDrawn(true);
  run(0.7);
  EXPECT_NEAR(height(shown), 1.6f, 0.05f);
  EXPECT_NEAR(height(culled), height(shown), 1e-4f);
}

TEST_F(Render, AVisualOnlyClipThatPlaysOnceEndsOnTimeWhileNothingIsDrawn) {
  Animation& culled = door(AnimationClip::Wrap::Once);
  culled.culling = Animation::Culling::WhenDrawn;
  culled.play();
  run(0.5);
  EXPECT_TRUE(culled.isPlaying());
  run(0.6);
  EXPECT_FALSE(culled.isPlaying("Door_Open"));
  EXPECT_FLOAT_EQ(culled["Door_Open"].time, 1.0f);
  // Drawn from now on, it shows the pose it ended in.
  engine().setFramesDrawn(true);
  frames(1);
  EXPECT_FLOAT_EQ(height(culled), 2.0f);
}

TEST_F(Render, UnknownAnimationNameIsRefusedWithAWarning) {
  Animation& a = door(AnimationClip::Wrap::Once);
  EXPECT_FALSE(a.play("Door_Slam"));
  EXPECT_TRUE(log::recentlyLogged("Animation on 'Door': no clip named 'Door_Slam'"));
  EXPECT_FALSE(a.setSpeed("Door_Slam", 2));
  // The index operator has no result to return for an unknown name and throws, while play() and
  // setSpeed() return false.
  EXPECT_THROW(a["Door_Slam"], std::out_of_range);
}

TEST_F(Render, ActiveCameraIsTheHighestDepthEnabledOne) {
  Camera& main = object("Main").addComponent<Camera>();
  Camera& cutscene = object("Cutscene").addComponent<Camera>();
  cutscene.depth = 5;
  EXPECT_EQ(Camera::active(engine()), &cutscene);
  cutscene.gameObject().setActive(false);
  EXPECT_EQ(Camera::active(engine()), &main);
  main.setEnabled(false);
  // With no enabled camera on an active object the result is null, so callers must check it.
  EXPECT_EQ(Camera::active(engine()), nullptr);
}

TEST_F(Render, CameraLooksAlongItsForwardWithPlusXToTheRight) {
  Camera& cam = object("Main").addComponent<Camera>();
  cam.transform().setPosition({0, 1, -10});
  // The camera stands 10 behind the origin looking along +z, with the point one unit to its right
  // at the same height. A plain right-handed view facing that way would put +x on the left; this
  // catches such mirroring.
  const glm::vec4 clip = cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix() * glm::vec4(1, 1, 0, 1);
  EXPECT_GT(clip.w, 0);          // in front
  EXPECT_GT(clip.x / clip.w, 0);  // right of centre
}

TEST_F(Render, BadQualityLevelIsClampedWithAWarning) {
  auto& q = engine().service<QualitySettings>();
  // Levels run from 0 to the count less one; 99 ends at the last and -1 at the first.
  q.setQualityLevel(99);
  EXPECT_EQ(q.qualityLevel(), q.levelCount() - 1);
  EXPECT_TRUE(log::recentlyLogged("no quality level 99"));
  q.setQualityLevel(-1);
  EXPECT_EQ(q.qualityLevel(), 0);
}

}  // namespace
