// The mixer: voices summed with their gains, clips that end, loops that wrap,
// and voices that leave the list fading out rather than clicking.

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/Mixer.h"

namespace {

// Mixes short made-up clips and checks the output sample by sample. Each mix() call is given the
// full list of voices wanted for that block, while the mixer itself remembers how far each has
// played, its last gain and what is still fading out. Calls on one mixer therefore build on each
// other, and their order matters.
constexpr int kRate = 1000;  // one sample a millisecond keeps the numbers readable

std::vector<float> constant(std::size_t n, float v) { return std::vector<float>(n, v); }

// The voice refers to `samples` without copying them, so pass a named vector that outlives the
// mixing, not a temporary. Length is in seconds: 100 samples at kRate make 0.1.
desktop::Mixer::Voice voice(std::uint64_t id, const std::vector<float>& samples, float gain, bool loop = false) {
  desktop::Mixer::Voice v;
  v.id = id;
  v.samples.floats = samples;
  // Aliasing an empty shared_ptr gives a non-null pointer that owns nothing and frees nothing.
  v.owner = std::shared_ptr<const void>(std::shared_ptr<void>(), &samples);  // the test keeps them alive
  v.length = static_cast<double>(samples.size()) / kRate;
  v.gain = gain;
  v.loop = loop;
  return v;
}

TEST(Mixer, SumsVoicesWithTheirGainsAndStopsAClipAtItsEnd) {
  desktop::Mixer mixer(kRate, kRate);
  const auto music = constant(1000, 0.4f);
  const auto click = constant(100, 0.5f);
  const std::vector<desktop::Mixer::Voice> voices{voice(1, music, 0.5f, true), voice(2, click, 0.8f)};

  std::vector<float> out(250);
  mixer.mix(voices, out);
  // Both voices sound for the click's 100 samples: 0.2 + 0.4 = 0.6. After that only the music's
  // 0.2 is left.
  for (std::size_t i = 0; i < 100; ++i) ASSERT_FLOAT_EQ(out[i], 0.4f * 0.5f + 0.5f * 0.8f) << i;
  for (std::size_t i = 100; i < 250; ++i) ASSERT_FLOAT_EQ(out[i], 0.4f * 0.5f) << i;

  // The model, a frame behind, still lists the click: it stays silent.
  mixer.mix(voices, out);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.2f; }));
  EXPECT_EQ(mixer.sounding(), 1u);
}

TEST(Mixer, ALoopWrapsAtItsClipLength) {
  desktop::Mixer mixer(kRate, kRate);
  std::vector<float> ramp(10);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10.0f;
  std::vector<float> out(25);
  mixer.mix(std::vector{voice(1, ramp, 1.0f, true)}, out);
  EXPECT_FLOAT_EQ(out[9], 0.9f);
  // Sample 10 is the clip's sample 0 again, and sample 23 is its sample 3 on the third pass.
  EXPECT_FLOAT_EQ(out[10], 0.0f);
  EXPECT_FLOAT_EQ(out[23], 0.3f);
}

TEST(Mixer, PitchPlaysFasterAndGainGlidesAcrossABlock) {
  desktop::Mixer mixer(kRate, kRate);
  // Levels under the limiter's ceiling throughout, so only pitch and gain act.
  const auto tone = constant(100, 0.8f);
  auto v = voice(1, tone, 1.0f);
  v.pitch = 2.0f;
  std::vector<float> out(80);
  mixer.mix(std::vector{v}, out);
  EXPECT_FLOAT_EQ(out[49], 0.8f);
  EXPECT_FLOAT_EQ(out[50], 0.0f);  // 100 clip samples in 50 output samples

  desktop::Mixer gliding(kRate, kRate);
  const auto hum = constant(1000, 0.8f);
  std::vector<float> block(10);
  gliding.mix(std::vector{voice(7, hum, 0.0f, true)}, block);
  gliding.mix(std::vector{voice(7, hum, 1.0f, true)}, block);
  EXPECT_FLOAT_EQ(block[0], 0.0f);
  EXPECT_NEAR(block[5], 0.4f, 1e-6f);
  EXPECT_LT(block[9], 0.8f);
}

TEST(Mixer, AVoiceThatLeavesTheListFadesOut) {
  desktop::Mixer mixer(kRate * 10, kRate * 10);  // 10 kHz: the 5 ms fade is 50 samples
  const auto hum = constant(100000, 0.8f);
  std::vector<float> out(100);
  mixer.mix(std::vector{voice(1, hum, 1.0f, true)}, out);
  mixer.mix({}, out);
  EXPECT_GT(out[0], 0.72f);
  EXPECT_LT(out[30], out[10]);
  EXPECT_FLOAT_EQ(out[60], 0.0f);
  EXPECT_EQ(mixer.sounding(), 0u);
}

TEST(Mixer, FollowsASeekAndClampsTheSum) {
  desktop::Mixer mixer(kRate, kRate);
  std::vector<float> ramp(2000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 2000.0f;
  auto v = voice(1, ramp, 1.0f);
  std::vector<float> out(10);
  mixer.mix(std::vector{v}, out);
  v.position = 1.5;  // setTime(1.5) in the model
  mixer.mix(std::vector{v}, out);
  EXPECT_NEAR(out[0], 0.75f, 1e-3f);

  const auto loud = constant(100, 0.9f);
  mixer.mix(std::vector{voice(2, loud, 1.0f), voice(3, loud, 1.0f)}, out);
  EXPECT_FLOAT_EQ(out[0], desktop::Mixer::kLimitThreshold) << "1.8 is held at the limiter's ceiling, not clipped";
}

// Loud voices landing together never clip, and the mix comes back to its
// own level once the peak has passed instead of staying ducked.
TEST(Mixer, TheLimiterHoldsPeaksUnderFullScaleAndLetsGo) {
  desktop::Mixer mixer(kRate, kRate);
  const auto quiet = constant(10000, 0.3f);
  const auto bang = constant(50, 1.0f);
  std::vector<float> out(50);
  mixer.mix(std::vector{voice(1, quiet, 1.0f, true), voice(2, bang, 1.0f), voice(3, bang, 1.0f)}, out);
  for (float x : out) ASSERT_LE(std::abs(x), desktop::Mixer::kLimitThreshold + 1e-6f);
  EXPECT_GT(out[10], 0.85f) << "limited, not silenced";
  std::vector<float> after(2000);
  mixer.mix(std::vector{voice(1, quiet, 1.0f, true), voice(2, bang, 1.0f), voice(3, bang, 1.0f)}, after);
  EXPECT_LT(after[100], 0.3f) << "just after the peak the gain is still coming back";
  EXPECT_NEAR(after.back(), 0.3f, 0.01f) << "a second later the music is as loud as before";
}

TEST(Mixer, AVoiceWithANonFiniteGainOrPitchIsSilentAndSpoilsNoOther) {
  desktop::Mixer mixer(kRate, kRate);
  const auto music = constant(1000, 0.4f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto badPitch = voice(3, music, 1.0f, true);
  badPitch.pitch = nan;
  const std::vector<desktop::Mixer::Voice> voices{voice(1, music, 0.5f, true), voice(2, music, nan, true), badPitch,
                                                  voice(4, music, std::numeric_limits<float>::infinity(), true)};
  std::vector<float> out(100);
  // A NaN added to the sum would spoil every sample it touched. Several blocks are mixed so that a
  // bad gain or position carried over from an earlier one would show too.
  for (int block = 0; block < 3; ++block) {
    mixer.mix(voices, out);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], 0.4f * 0.5f) << block << ":" << i;
  }
}

}  // namespace
