// The songs are decoded as they play, a block at a time, and sound exactly
// as the whole decode did: through a loop's wrap, after a jump, mixed.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/AudioOutput.h"
#include "desktop/Mixer.h"
#include "desktop/MusicRecordings.h"
#include "desktop/OggVorbisStream.h"
#include "desktop/SoundBank.h"

namespace {

using desktop::OggVorbisStream;
using desktop::SoundBank;

constexpr int kRate = SoundBank::kSampleRate;

/// The gameplay song: its recording and the 16-bit samples its whole decode gives.
struct Song {
  const desktop::MusicRecording* recording = nullptr;
  SoundBank::Pcm pcm;
};

Song gameplaySong() {
  Song song;
  for (const desktop::MusicRecording& r : desktop::musicRecordings()) {
    if (SoundBank::classify(r.clipName, r.seconds) == SoundBank::Sound::GameMusic) song.recording = &r;
  }
  if (song.recording) song.pcm = SoundBank::toPcm(SoundBank::recording(SoundBank::Sound::GameMusic, song.recording->seconds));
  return song;
}

/// Samples that differ from the whole decode's, reading [from, to) in order.
std::size_t mismatches(OggVorbisStream& stream, const SoundBank::Pcm& pcm, std::size_t from, std::size_t to) {
  std::size_t bad = 0;
  for (std::size_t i = from; i < to; ++i) bad += stream.at(i) != static_cast<float>(pcm[i]) * (1.0f / 32767.0f) ? 1 : 0;
  return bad;
}

TEST(OggVorbisStream, GivesTheWholeDecodesSamplesThroughALoopAndAJump) {
  const Song song = gameplaySong();
  ASSERT_TRUE(song.recording);
  ASSERT_GT(song.pcm.size(), 10 * OggVorbisStream::kBlock);
  auto stream = OggVorbisStream::open(song.recording->ogg, kRate, song.pcm.size());
  ASSERT_TRUE(stream);
  const std::size_t n = song.pcm.size();
  EXPECT_EQ(mismatches(*stream, song.pcm, 0, n), 0u) << "played through once";
  EXPECT_EQ(stream->at(n), 0.0f) << "past its length: silence";
  EXPECT_EQ(mismatches(*stream, song.pcm, 0, 3 * OggVorbisStream::kBlock), 0u) << "round the loop and on";
  // The game moved the song's time: a seek, then on from there.
  EXPECT_EQ(mismatches(*stream, song.pcm, n / 2 + 123, n / 2 + 123 + 2 * OggVorbisStream::kBlock), 0u) << "after a jump";
  EXPECT_EQ(mismatches(*stream, song.pcm, n / 4, n / 4 + OggVorbisStream::kBlock), 0u) << "after a jump back";

  const std::vector<unsigned char> junk(4096, 0x5a);
  EXPECT_FALSE(OggVorbisStream::open(junk, kRate, 100));
  EXPECT_FALSE(OggVorbisStream::open(song.recording->ogg, kRate / 2, 100)) << "another rate is decoded whole";
}

// What the speaker gets: the bank's song played by the mixer, across its
// loop point, is the very mix of its whole decode.
TEST(OggVorbisStream, TheBankStreamsTheSongAndTheMixIsTheSame) {
  const Song song = gameplaySong();
  ASSERT_TRUE(song.recording);
  SoundBank bank;
  const auto clip = std::make_shared<const engine::AudioClip>(engine::AudioClip{"gameplay_music", song.recording->seconds, {}});
  const SoundBank::ClipSamples streamed = bank.samplesFor(clip);
  ASSERT_TRUE(streamed) << "ready at once: nothing to make";
  EXPECT_FALSE(streamed.samples.ogg.empty()) << "the song is not held decoded";
  EXPECT_TRUE(streamed.samples.pcm.empty());
  ASSERT_EQ(streamed.samples.size(), song.pcm.size());

  const auto mixOf = [&](const desktop::Mixer::Samples& samples) {
    desktop::Mixer mixer(desktop::AudioOutput::kRate, kRate);
    desktop::Mixer::Voice v;
    v.id = 1;
    v.samples = samples;
    v.owner = streamed.owner;
    v.length = song.recording->seconds;
    v.position = song.recording->seconds - 0.05;  // the loop point comes in the second block
    v.gain = 0.8f;
    v.loop = true;
    std::vector<float> out, block(2048);
    for (int i = 0; i < 4; ++i) {
      mixer.mix({&v, 1}, block);
      out.insert(out.end(), block.begin(), block.end());
      v.position += static_cast<double>(block.size()) / desktop::AudioOutput::kRate;
    }
    return out;
  };
  const std::vector<float> whole = mixOf({song.pcm, {}, {}, 0});
  double energy = 0;
  for (float x : whole) energy += static_cast<double>(x) * x;
  ASSERT_GT(energy, 1.0) << "the premise: the song is heard";
  EXPECT_EQ(mixOf(streamed.samples), whole);
}

}  // namespace
