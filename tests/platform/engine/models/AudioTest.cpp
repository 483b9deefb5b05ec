// Audio model: playback follows the clip length in real time, and the gain
// the mixer gets.

#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// A scene with one listener and one speaker whose clip lasts half a second. The pointers are
// borrowed: the components live on their game objects.
class Audio : public testing_support::EngineFixture {
protected:
  Audio() {
    listener = &object("Camera").addComponent<AudioListener>();
    auto& go = object("Speaker");
    source = &go.addComponent<AudioSource>();
    source->clip = clip(0.5f);
  }
  static std::shared_ptr<AudioClip> clip(float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = "beep";
    c->length = length;
    return c;
  }
  AudioSystem& audio() { return engine().service<AudioSystem>(); }

  AudioListener* listener = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(Audio, PlaybackEndsAtTheClipsEndUnlessLooping) {
  struct Case {
    bool loop;
    float pitch;
    float timeScale;
    double seconds;
    bool playing;
  };
  // The clip lasts 0.5 s. At pitch 2 it is over after 0.25 s, so 0.3 s is past its end; looping
  // for 1.2 s puts it 0.2 s into the third pass.
  const Case cases[] = {
      {false, 1, 1, 0.4, true},  {false, 1, 1, 0.6, false}, {true, 1, 1, 1.2, true},
      {false, 2, 1, 0.3, false}, {false, 1, 0, 0.6, false},  // real time: a frozen game still hears it end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " after " << c.seconds);
    source->loop = c.loop;
    source->pitch = c.pitch;
    time().setTimeScale(c.timeScale);
    source->play();
    run(c.seconds);
    EXPECT_EQ(source->isPlaying(), c.playing);
    EXPECT_EQ(audio().voices().size(), c.playing ? 1u : 0u);
    // The play position wraps when looping, so it stays below the clip length.
    EXPECT_LT(source->time(), 0.5f);
    // Ends the looping case too, so its voice is not counted in the next one.
    source->stop();
  }
}

TEST_F(Audio, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
  source->loop = true;
  source->play();
  source->playOneShot(clip(0.2f), 0.5f);
  // The source's own clip comes first in the list and the one-shot second, which the index below
  // relies on.
  ASSERT_EQ(audio().voices().size(), 2u);
  EXPECT_FLOAT_EQ(audio().voices()[1].gain, 0.5f);
  run(0.3);
  EXPECT_EQ(source->oneShotCount(), 0u);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, OneShotWithABadScalePlaysSilently) {
  // An unusable scale still creates a voice, but with gain 0, so no NaN or infinity reaches the
  // mixer.
  for (float scale : {std::nanf(""), -1.0f, std::numeric_limits<float>::infinity()}) {
    source->playOneShot(clip(0.2f), scale);
    ASSERT_EQ(audio().voices().size(), 1u);
    EXPECT_EQ(audio().voices()[0].gain, 0.0f) << scale;
    // No time passes in this loop, so only stop() can end the one-shot before the next round
    // expects a single voice.
    source->stop();
  }
}

TEST_F(Audio, GainIsSourceVolumeTimesGlobalVolumeAndSilentWithoutAListener) {
  source->volume = 0.5f;
  source->play();
  // Fetches the voices anew on each call, so a changed volume shows without running a frame. at(0)
  // also proves that a muted or unheard source keeps its voice.
  const auto gain = [&] { return audio().voices().at(0).gain; };
  audio().setVolume(0.5f);
  EXPECT_FLOAT_EQ(gain(), 0.25f);
  audio().setVolume(3.0f);  // clamped to 1
  EXPECT_FLOAT_EQ(gain(), 0.5f);
  source->mute = true;
  EXPECT_FLOAT_EQ(gain(), 0.0f);
  source->mute = false;
  listener->setEnabled(false);
  EXPECT_FLOAT_EQ(gain(), 0.0f);
  listener->setEnabled(true);
  EXPECT_FLOAT_EQ(gain(), 0.5f);
}

TEST_F(Audio, DeactivatingTheSourceStopsItAndPlayOnAwakeStartsItAgain) {
  source->play();
  source->gameObject().setActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio().voices().empty());
  // No play() follows: activation alone starts the clip again.
  source->gameObject().setActive(true);
  EXPECT_TRUE(source->isPlaying());
}

}  // namespace
