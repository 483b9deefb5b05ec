// The synthesised sounds: what a clip's name asks for, deterministic
// samples of the clip's length, and loops that join up.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "desktop/MusicRecordings.h"
#include "desktop/SoundBank.h"
#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "scenes/GameScenes.h"
#include "scenes/SceneIndex.h"
#include "support/EngineFixture.h"

namespace {

using Sound = desktop::SoundBank::Sound;

TEST(SoundBank, NamesAskForTheirSound) {
  const struct {
    const char* name;
    float length;
    Sound sound;
  } cases[] = {
      {"MenuMusic", 32, Sound::MenuMusic},          {"gameplay_music", 30, Sound::GameMusic},
      {"ButtonClick", 0.1f, Sound::Click},          {"countdown-3", 0.3f, Sound::Beep},
      {"CountdownGo", 0.6f, Sound::BeepGo},         {"countdown", 4.8f, Sound::Countdown},         {"LevelComplete", 2, Sound::Jingle},
      {"LevelFailed", 2, Sound::JingleLose},        {"CrowdCheer", 8, Sound::Crowd},
      {"coins", 0.5f, Sound::Coins},                {"CarUnlock", 1, Sound::Unlock},
      {"EngineStart", 1.5f, Sound::EngineStart},    {"engine_hum", 1, Sound::EngineHum},
      {"NitroLoop", 2, Sound::BoostLoop},           {"nitro", 0.8f, Sound::BoostShot},
      {"CheckpointRing", 1, Sound::Ring},           {"voice_intro_1", 3, Sound::Voice},
      {"Crash", 1, Sound::Crash},                   {"Rain", 4, Sound::Rain},
      {"clock_tick", 1, Sound::Click},              {"mystery", 0.2f, Sound::Blip},
      {"engine_low_on", 2, Sound::EngineLowOn},     {"engine_mid_off", 2, Sound::EngineMidOff},
      {"engine_top_off", 2, Sound::EngineTopOff},   {"hover_turbine_on", 2, Sound::HoverOn},
      {"hover_turbine_off", 2, Sound::HoverOff},    {"tyre_skid", 2, Sound::Skid},
      {"wind_rush", 6, Sound::Wind},                {"transition_whoosh", 0.6f, Sound::Whoosh},
      {"landing_thump", 0.7f, Sound::Landing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(desktop::SoundBank::classify(c.name, c.length), c.sound)
        << c.name << " gave " << desktop::SoundBank::soundName(desktop::SoundBank::classify(c.name, c.length));
  }
}

TEST(SoundBank, SamplesFitTheClipAndComeOutTheSameEachTime) {
  desktop::SoundBank bank;
  // The empty sample list is what makes the bank synthesise this clip; a clip with samples takes
  // the other path, checked further down.
  const auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"engine_hum", 1.25f, {}});
  const auto a = bank.samplesFor(clip);
  ASSERT_TRUE(a) << "a short clip is made at once";
  ASSERT_EQ(a.samples.size(), static_cast<std::size_t>(std::lround(1.25 * desktop::SoundBank::kSampleRate)));
  // Comparing owners shows that both results share one buffer, which equal sample values alone
  // would not prove.
  EXPECT_EQ(bank.samplesFor(clip).owner, a.owner) << "made once, then kept";
  desktop::SoundBank another;
  // A second bank has nothing kept from the first, so equal samples here mean the synthesis
  // depends on no state held in a bank.
  const auto b = another.samplesFor(clip);
  ASSERT_TRUE(b);
  EXPECT_TRUE(std::ranges::equal(b.samples.pcm, a.samples.pcm)) << "the same name and length give the same samples";
  float peak = 0;
  // Indexing yields floats on the -1 to 1 scale even though synthesised clips are stored as 16-bit
  // values, so the peak can be compared with full scale directly.
  for (std::size_t i = 0; i < a.samples.size(); ++i) peak = std::max(peak, std::abs(a.samples[i]));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LE(peak, 1.0f);
  // Kept as 16-bit samples, rounded, anything past full scale clamped, NaN silent.
  EXPECT_EQ(desktop::SoundBank::toPcm({-2.0f, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f, std::nanf("")}),
            (desktop::SoundBank::Pcm{-32767, -32767, 0, 16384, 32767, 32767, 0}));

  const auto recorded = std::make_shared<const engine::AudioClip>(engine::AudioClip{"engine_hum", 0.5f, std::vector<float>(10, 0.25f)});
  const auto own = bank.samplesFor(recorded);
  // The data pointers are equal, so the clip's own floats are used in place and not copied.
  EXPECT_EQ(own.samples.floats.data(), recorded->samples.data()) << "a clip with samples plays its own";
  EXPECT_EQ(own.samples[3], 0.25f);
  // A clip of zero length yields an empty sample range, and a null clip in the next check yields a
  // result that tests false.
  EXPECT_EQ(bank.samplesFor(std::make_shared<const engine::AudioClip>(engine::AudioClip{"Click", 0.0f, {}})).samples.size(), 0u);
  EXPECT_FALSE(bank.samplesFor(nullptr));
}

TEST(SoundBank, LongClipsAreMadeOffTheCallersThread) {
  desktop::SoundBank bank;
  const auto music = std::make_shared<const engine::AudioClip>(engine::AudioClip{"MenuMusic", 8.0f, {}});
  bank.prepare(*music);
  desktop::SoundBank::ClipSamples samples;
  // samplesFor returns an empty result until the worker has finished, so the test polls: 500 tries
  // of 20 ms give the ten seconds named in the message.
  for (int i = 0; i < 500 && !samples; ++i) {
    samples = bank.samplesFor(music);
    if (!samples) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(samples) << "ready within ten seconds";
  EXPECT_EQ(samples.samples.size(), static_cast<std::size_t>(8 * desktop::SoundBank::kSampleRate));
  // Preparing the clip and then asking for it repeatedly must leave a single entry, not one for
  // each request.
  EXPECT_EQ(bank.size(), 1u);
}

// Either side may win the race between the worker and samplesFor, and the assertions hold in both
// cases.
TEST(SoundBank, APreparedShortClipPlaysAtOnceWhetherOrNotTheWorkerGotToIt) {
  desktop::SoundBank bank;
  const auto click = std::make_shared<const engine::AudioClip>(engine::AudioClip{"button_click", 0.08f, {}});
  bank.prepare(*click);  // queued for the worker; returns at once
  const auto samples = bank.samplesFor(click);
  ASSERT_TRUE(samples) << "played the same frame: made on the spot";
  // The pause gives the worker time to finish a copy of its own. The buffer handed out first must
  // still be the one kept, since a playing voice may be reading from it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(bank.samplesFor(click).owner, samples.owner) << "the worker's copy does not replace the one playing";
}

TEST(SoundBank, LoopsJoinWhereTheyWrapAndOneShotsEndAtRest) {
  for (Sound s : {Sound::MenuMusic, Sound::GameMusic, Sound::EngineHum, Sound::BoostLoop, Sound::Crowd}) {
    const auto x = desktop::SoundBank::synthesise(s, 4.0f, 3);
    // This also guards the lines below, which read the front and back samples and divide by the
    // size minus one.
    ASSERT_GT(x.size(), 100u);
    // The jump across the loop point is no bigger than the signal's usual step.
    double step = 0;
    // The average step between neighbouring samples sets the scale for the loop check: the wrap
    // from last to first may be at most eight times that, plus 0.001 for very quiet signals.
    for (std::size_t i = 1; i < x.size(); ++i) step += std::abs(x[i] - x[i - 1]);
    step /= static_cast<double>(x.size() - 1);
    EXPECT_LT(std::abs(x.front() - x.back()), 8.0 * step + 1e-3) << desktop::SoundBank::soundName(s);
  }
  const auto click = desktop::SoundBank::synthesise(Sound::Click, 0.2f, 1);
  // Starting and ending at exactly zero avoids an audible pop when a one-shot begins or stops.
  EXPECT_FLOAT_EQ(click.front(), 0.0f);
  EXPECT_FLOAT_EQ(click.back(), 0.0f);
}

class SoundManagerClips : public testing_support::EngineFixture {};

TEST_F(SoundManagerClips, EachClipOfTheRealManagerGetsItsSound) {
  // The static instance may still be set from an earlier test. Clearing it first means the
  // assertion below can only pass on a manager made by the scene loaded here.
  SoundManager_Script::_instance.reset();
  // The scenes must be registered before one can be loaded by name.
  scenes::registerGameScenes(engine());
  engine().loadSceneNow(scenes::kSplash);
  ASSERT_TRUE(SoundManager_Script::_instance);
  const SoundManager_Script& m = *SoundManager_Script::_instance;
  const struct {
    const char* field;
    // These are references into the manager's own fields, so the table is valid only while that
    // manager lives.
    const SoundManager_Script::AudioClip& clip;
    Sound sound;
  } cases[] = {
      {"mmSound", m.mmSound, Sound::MenuMusic},          {"gpSound", m.gpSound, Sound::GameMusic},
      {"buttonClick", m.buttonClick, Sound::Click},      {"levelFail", m.levelFail, Sound::JingleLose},
      {"levelComplete", m.levelComplete, Sound::Jingle}, {"transitionSound", m.transitionSound, Sound::Whoosh},
      {"crowd", m.crowd, Sound::Crowd},                  {"countdown", m.countdown, Sound::Countdown},
      {"coins", m.coins, Sound::Coins},                  {"carUnlock", m.carUnlock, Sound::Unlock},
      {"carStart", m.carStart, Sound::EngineStart},
  };
  for (const auto& c : cases) {
    // The clip is dereferenced next, so an unset field has to stop the test here.
    ASSERT_TRUE(c.clip) << c.field;
    EXPECT_EQ(desktop::SoundBank::classify(c.clip->name, c.clip->length), c.sound)
        << c.field << " ('" << c.clip->name << "') gave "
        << desktop::SoundBank::soundName(desktop::SoundBank::classify(c.clip->name, c.clip->length));
  }
}

TEST(SoundBank, ACountdownBeepsWithEachOfItsFourPictures) {
  // Four pictures over 4.8 s put the beeps at 0, 1.2, 2.4 and 3.6 s.
  const float length = 4.8f, step = length / 4;
  const auto x = desktop::SoundBank::synthesise(Sound::Countdown, length, 7);
  // Root mean square of the samples between two times in seconds. The range must cover at least
  // one sample and lie inside x, as neither is checked.
  auto loudness = [&x](float from, float to) {
    double sum = 0;
    const auto a = static_cast<std::size_t>(from * desktop::SoundBank::kSampleRate);
    const auto b = static_cast<std::size_t>(to * desktop::SoundBank::kSampleRate);
    for (std::size_t i = a; i < b; ++i) sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(b - a));
  };
  for (int i = 0; i < 4; ++i) {
    const float t = static_cast<float>(i) * step;
    EXPECT_GT(loudness(t, t + 0.1f), 0.1) << "a beep at " << t << " s";
    // The quiet window ends 0.05 s before the next beep. For the last picture it runs from 4.35 to
    // 4.75 s, still inside the 4.8 s of sound.
    EXPECT_LT(loudness(t + 0.75f, t + 1.15f), 0.01) << "quiet before the next picture";
  }
}

}  // namespace

// A second of every sound the bank makes: loud enough to hear, never silent,
// and clear of full scale, so no sound clips before it is even mixed.
TEST(SoundBank, EverySoundHasAHealthyLevelAndNeverClips) {
  constexpr float kRate = static_cast<float>(desktop::SoundBank::kSampleRate);
  const auto window = static_cast<std::size_t>(0.05f * kRate);
  for (int i = 0; i < desktop::SoundBank::kSoundCount; ++i) {
    const auto sound = static_cast<Sound>(i);
    const std::string name(desktop::SoundBank::soundName(sound));
    const auto x = desktop::SoundBank::synthesise(sound, 1.0f, 11);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(kRate)) << name;
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    // The loudest 50 ms: a click is short, and its level is the click's, not the silence after it.
    double loudest = 0;
    for (std::size_t start = 0; start + window <= x.size(); start += window / 2) {
      double sum = 0;
      for (std::size_t k = start; k < start + window; ++k) sum += static_cast<double>(x[k]) * x[k];
      loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
    }
    EXPECT_LE(peak, 0.95f) << name << " reaches full scale";
    EXPECT_GE(peak, 0.3f) << name << " is too quiet";
    EXPECT_GE(loudest, 0.03) << name << " is close to silent";
    EXPECT_LE(loudest, 0.6) << name << " is a wall of sound";
  }
}

// The car's loops at the gains the vehicle gives them, all at their loudest
// together (full throttle at the red line, wind, a skid and the boost, over
// the gameplay music): the sum stays under full scale by itself, so the
// mixer's limiter is a safety net, not the mix.
TEST(SoundBank, TheDrivingMixStaysUnderFullScale) {
  const struct {
    Sound sound;
    float gain;
  } voices[] = {{Sound::EngineTopOn, 0.6f}, {Sound::EngineHighOn, 0.6f * 0.2f}, {Sound::Wind, 0.45f},
                {Sound::Skid, 0.7f},        {Sound::BoostLoop, 0.5f},           {Sound::GameMusic, 0.2f}};
  std::vector<float> sum(desktop::SoundBank::kSampleRate, 0.0f);
  for (const auto& v : voices) {
    // The music as it plays: the recording of the gameplay clip (30 s), its loudest bars near the end.
    auto x = v.sound == Sound::GameMusic ? desktop::SoundBank::recording(v.sound, 30.0f) : desktop::SoundBank::synthesise(v.sound, 1.0f, 5);
    if (v.sound == Sound::GameMusic) {
      ASSERT_FALSE(x.empty());
      x.erase(x.begin(), x.end() - static_cast<long>(sum.size()));
    }
    ASSERT_EQ(x.size(), sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += x[i] * v.gain;
  }
  float peak = 0;
  for (float v : sum) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.3f) << "the premise: a loud moment";
  EXPECT_LT(peak, desktop::Mixer::kLimitThreshold);
}

// The music is the recordings rendered at build time: the sound manager's two
// clips play them, every second of them is heard, nothing clips, and each
// joins up where it loops.
TEST_F(SoundManagerClips, TheMusicPlaysItsRecordingsEverySecondHeardAndLooping) {
  SoundManager_Script::_instance.reset();
  scenes::registerGameScenes(engine());
  engine().loadSceneNow(scenes::kSplash);
  ASSERT_TRUE(SoundManager_Script::_instance);
  const SoundManager_Script& m = *SoundManager_Script::_instance;
  ASSERT_EQ(desktop::musicRecordings().size(), 2u);
  constexpr std::size_t kSecond = desktop::SoundBank::kSampleRate;
  for (const auto& clip : {m.mmSound, m.gpSound}) {
    ASSERT_TRUE(clip);
    const Sound sound = desktop::SoundBank::classify(clip->name, clip->length);
    const auto x = desktop::SoundBank::recording(sound, clip->length);
    ASSERT_EQ(x.size(), static_cast<std::size_t>(std::lround(clip->length * kSecond))) << clip->name << " has a recording of its length";
    EXPECT_EQ(desktop::SoundBank::make(sound, clip->length, 1), x) << "the clip plays the recording, not the synthesis";
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    EXPECT_LE(peak, 0.95f) << clip->name;
    for (std::size_t s = 0; s + kSecond <= x.size(); s += kSecond) {
      double sum = 0;
      for (std::size_t i = s; i < s + kSecond; ++i) sum += static_cast<double>(x[i]) * x[i];
      const double rms = std::sqrt(sum / kSecond);
      EXPECT_GT(rms, 0.04) << clip->name << " is nearly silent in second " << s / kSecond;
      EXPECT_LT(rms, 0.4) << clip->name << " second " << s / kSecond;
    }
    double step = 0;
    for (std::size_t i = 1; i < x.size(); ++i) step += std::abs(x[i] - x[i - 1]);
    step /= static_cast<double>(x.size() - 1);
    EXPECT_LT(std::abs(x.front() - x.back()), 8.0 * step + 1e-3) << clip->name << " clicks where it loops";
  }
  EXPECT_TRUE(desktop::SoundBank::recording(Sound::MenuMusic, 7.0f).empty()) << "another length is not the recording cut short";
}

namespace {

/// Strength of one frequency in a signal (Goertzel), per sample.
double toneStrength(const std::vector<float>& x, double hz) {
  const double w = 2.0 * 3.141592653589793 * hz / desktop::SoundBank::kSampleRate;
  double s1 = 0, s2 = 0;
  for (float v : x) {
    const double s = v + 2.0 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / static_cast<double>(x.size());
}

/// Mean absolute sample-to-sample change over mean absolute level: higher is brighter.
double brightness(const std::vector<float>& x) {
  double change = 0, level = 0;
  for (std::size_t i = 1; i < x.size(); ++i) {
    change += std::abs(x[i] - x[i - 1]);
    level += std::abs(x[i]);
  }
  return change / std::max(level, 1e-9);
}

}  // namespace

// Each engine layer is the engine at its own speed: its firing (two a
// revolution of a four-cylinder) stands out of the spectrum at rpm / 30 Hz,
// and pulling sounds brighter than coasting at the same speed.
TEST(SoundBank, EngineLayersFireAtTheirSpeedAndPullBrighterThanTheyCoast) {
  const struct {
    Sound on, off;
    double rpm;
  } layers[] = {{Sound::EngineLowOn, Sound::EngineLowOff, 1000},
                {Sound::EngineMidOn, Sound::EngineMidOff, 2600},
                {Sound::EngineHighOn, Sound::EngineHighOff, 4400},
                {Sound::EngineTopOn, Sound::EngineTopOff, 6400}};
  for (const auto& l : layers) {
    const auto on = desktop::SoundBank::synthesise(l.on, 2.0f, 3);
    const auto off = desktop::SoundBank::synthesise(l.off, 2.0f, 3);
    const double firing = std::round(l.rpm / 30.0 * 2.0) / 2.0;  // the loop rounds it to whole cycles in 2 s
    for (const auto* x : {&on, &off}) {
      // Between the cycle's harmonics (multiples of a quarter of the firing) there is little.
      EXPECT_GT(toneStrength(*x, firing), 3.0 * toneStrength(*x, firing * 1.125)) << l.rpm << " rpm";
    }
    EXPECT_GT(brightness(on), brightness(off)) << l.rpm << " rpm";
  }
}
