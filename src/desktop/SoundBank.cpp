#include "desktop/SoundBank.h"

#include "desktop/MusicRecordings.h"
#include "desktop/OggVorbisDecoder.h"
#include "desktop/OggVorbisStream.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <initializer_list>

#include <glm/gtc/constants.hpp>
#include <spdlog/spdlog.h>

namespace desktop {
namespace {

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTwoPi = glm::two_pi<float>();

// FNV-1a over the name's bytes. It serves as the random seed, so a clip made by the worker and the
// same clip made on the spot come out alike. The cast to unsigned char keeps bytes above 127 from
// being sign-extended.
std::uint32_t fnv1a(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

class Random {
public:
  // A xorshift generator never leaves the state zero, so a zero seed is replaced.
  explicit Random(std::uint32_t seed) : s_(seed ? seed : 0x1234567u) {}
  // Uses the low 24 bits, which a float holds exactly. Both 0 and 1 can come out, so code that
  // turns the result into an index must allow for 1.
  float uniform() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return static_cast<float>(s_ & 0xFFFFFF) / 16777215.0f;
  }
  float signedUnit() { return uniform() * 2.0f - 1.0f; }

private:
  std::uint32_t s_;
};

/// Samples being built. A looping buffer wraps what is written past its end
/// onto its start, so notes ringing over the loop point join up seamlessly.
class Buffer {
public:
  // The length is rounded to the nearest sample; a negative one gives an empty buffer, on which
  // add() does nothing.
  Buffer(float seconds, bool loop)
      : s_(static_cast<std::size_t>(std::max(0.0f, seconds) * kRate + 0.5f), 0.0f), loop_(loop) {}
  long size() const { return static_cast<long>(s_.size()); }
  void add(long i, float v) {
    if (s_.empty()) return;
    if (loop_) {
      // The remainder of a negative index is negative in C++, hence the correction: in a loop of
      // 100 samples, 105 lands on 5 and -1 on 99.
      i %= size();
      if (i < 0) i += size();
    } else if (i < 0 || i >= size()) {
      return;
    }
    s_[static_cast<std::size_t>(i)] += v;
  }
  // Callers may rewrite the contents but should keep the size, because add() takes the loop length
  // from it.
  std::vector<float>& samples() { return s_; }
  bool loop() const { return loop_; }

private:
  std::vector<float> s_;
  bool loop_;
};

long at(float seconds) { return static_cast<long>(std::lround(seconds * kRate)); }
// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
float midi(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

enum class Wave { Sine, Triangle, Saw, Square };

// The phase counts cycles, not radians, and only its fraction matters. All shapes stay within
// -1..1, but the triangle, saw and square do not start at zero, so they rely on the attack in
// play() to begin softly.
float wave(Wave w, float phase) {
  const float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(kTwoPi * p);
    case Wave::Triangle: return 4.0f * std::abs(p - 0.5f) - 1.0f;
    case Wave::Saw: return 2.0f * p - 1.0f;
    case Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
  }
  return 0.0f;
}

// The notes below are written as positional brace lists, so the order of these fields is part of
// the interface: a new field belongs at the end, with a default that leaves existing notes
// unchanged.
struct Note {
  float start = 0;       ///< seconds
  float length = 0.2f;   ///< seconds held
  float frequency = 440; ///< hertz
  Wave shape = Wave::Sine;
  // Matters only relative to the other parts of the same sound, since synthesise() rescales the
  // finished mix to a fixed peak.
  float gain = 0.3f;
  float attack = 0.005f;
  float release = 0.1f;  ///< seconds after the hold
  float decay = 0.0f;    ///< per second, while held (a pluck)
  float cutoff = 0.0f;   ///< one-pole low-pass in hertz; 0: none
  float detune = 0.0f;   ///< a second voice this much sharper (fraction)
};

// Mixes one note into the buffer on top of what is there. It lasts for the hold plus the release,
// so 0.18 s held with a release of 0.08 s fills 0.26 s; what runs past the end is wrapped or
// dropped by Buffer::add().
void play(Buffer& b, const Note& n) {
  const long start = at(n.start);
  const long total = at(n.length + n.release);
  // With no cutoff alpha is 1, which makes the filter below pass its input through unchanged.
  const float alpha = n.cutoff > 0 ? 1.0f - std::exp(-kTwoPi * n.cutoff / kRate) : 1.0f;
  float lp = 0.0f;
  for (long i = 0; i < total; ++i) {
    const float t = static_cast<float>(i) / kRate;
    float env = std::min(1.0f, t / std::max(n.attack, 1e-4f));
    // The decay runs on through the release, which therefore fades from the level already reached
    // and does not jump back up.
    if (n.decay > 0) env *= std::exp(-n.decay * t);
    if (t > n.length) env *= std::max(0.0f, 1.0f - (t - n.length) / std::max(n.release, 1e-4f));
    float v = wave(n.shape, n.frequency * t);
    // The second voice starts 0.37 of a cycle away, so the two do not begin in step, and halving
    // the sum keeps it within -1..1. At 261.6 Hz a detune of 0.004 makes them beat about once a
    // second.
    if (n.detune != 0.0f) v = 0.5f * (v + wave(n.shape, n.frequency * (1.0f + n.detune) * t + 0.37f));
    lp += alpha * (v - lp);
    b.add(start + i, lp * env * n.gain);
  }
}

void kick(Buffer& b, float start, float gain) {
  const long n = at(0.35f);
  float phase = 0;
  for (long i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 45.0f + 110.0f * std::exp(-t * 28.0f);
    // The pitch drops from 155 Hz towards 45 Hz, so the phase is summed step by step; multiplying
    // the current frequency by the time would give a different, wrong pitch.
    phase += f / kRate;
    b.add(at(start) + i, std::sin(kTwoPi * phase) * std::exp(-t * 9.0f) * gain);
  }
}

// A burst of high-passed noise with an exponential fade, plus a sine when a tone is given. A decay
// of 16 leaves about 2% after 0.25 s. It draws one random number per sample, so changing the
// length of one hit changes all the noise that follows it from the same generator.
void noiseHit(Buffer& b, Random& r, float start, float seconds, float decay, float gain, float highpass, float tone = 0.0f) {
  const long n = at(seconds);
  const float a = 1.0f - std::exp(-kTwoPi * highpass / kRate);
  float lp = 0;
  for (long i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = r.signedUnit();
    lp += a * (x - lp);
    float v = x - lp;  // high-passed
    if (tone > 0) v = 0.6f * v + 0.5f * std::sin(kTwoPi * tone * t);
    b.add(at(start) + i, v * std::exp(-t * decay) * gain);
  }
}

/// One-pole low-pass run twice round a loop, so its output loops too.
void circularLowpass(std::vector<float>& x, float cutoff) {
  if (x.empty()) return;
  const float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
  float s = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (float& v : x) {
      s += a * (v - s);
      // The first pass only brings the filter to the state it has at the end of the loop and
      // leaves the input alone; the second writes the output, so the signal is filtered once, not
      // twice.
      if (pass == 1) v = s;
    }
  }
}

// Subtracts a low-passed copy from the signal. The copy joins up at the loop point, so the
// difference does too.
void circularHighpass(std::vector<float>& x, float cutoff) {
  std::vector<float> low = x;
  circularLowpass(low, cutoff);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] -= low[i];
}

std::vector<float> whiteNoise(std::size_t n, Random& r) {
  std::vector<float> x(n);
  for (float& v : x) v = r.signedUnit();
  return x;
}

/// A whole number of cycles of `hz` over the loop, so it joins up.
float loopFrequency(float hz, float seconds) {
  if (seconds <= 0) return hz;
  // For example, 0.35 Hz over 8 s is 2.8 cycles, which becomes 3 cycles or 0.375 Hz. At least one
  // full cycle is kept, however short the loop.
  return std::max(1.0f, std::round(hz * seconds)) / seconds;
}

void normalise(std::vector<float>& x, float peak) {
  float m = 0;
  for (float v : x) m = std::max(m, std::abs(v));
  // A silent buffer stays silent; dividing by its peak would give infinities or blow up rounding
  // noise.
  if (m < 1e-6f) return;
  const float k = peak / m;
  for (float& v : x) v *= k;
}

void fadeEnds(std::vector<float>& x, float seconds) {
  // Limiting the ramp to half the samples keeps the two fades from overlapping. With fewer than
  // two samples it is zero, and the loop and its division are skipped.
  const std::size_t n = std::min(x.size() / 2, static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < n; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(n);
    x[i] *= k;
    x[x.size() - 1 - i] *= k;
  }
}

// --- Music -----------------------------------------------------------------

struct Song {
  // The nominal tempo: music() bends it so that whole bars fill the clip.
  float bpm;
  std::array<std::array<int, 3>, 4> chords;  ///< midi notes, one chord a bar
  bool drive;                                 ///< the gameplay loop: drums and a driving bass
};

// Fills the clip with a whole number of bars, since a partial bar would break the rhythm at the
// loop point. At 96 bpm a bar lasts 2.5 s, so a 16 s clip holds 6.4 bars; that is rounded to 6
// bars of 2.67 s, played at 90 bpm. The chords repeat every four bars.
void music(Buffer& b, const Song& song, float seconds, Random& r) {
  const float nominalBar = 4.0f * 60.0f / song.bpm;
  const int bars = std::max(1, static_cast<int>(std::lround(seconds / nominalBar)));
  const float bar = seconds / static_cast<float>(bars);
  const float beat = bar / 4.0f;
  for (int i = 0; i < bars; ++i) {
    const auto& chord = song.chords[static_cast<std::size_t>(i) % song.chords.size()];
    const float t0 = static_cast<float>(i) * bar;
    // Pad: the chord, softly, across the bar.
    for (int note : chord) {
      play(b, {t0, bar * 0.95f, midi(static_cast<float>(note)), Wave::Saw, song.drive ? 0.035f : 0.05f, 0.25f, 0.35f, 0.0f,
               song.drive ? 1400.0f : 900.0f, 0.004f});
    }
    // Two octaves below the chord's first note: 60 becomes 36, about 65 Hz.
    const float root = static_cast<float>(chord[0] - 24);
    if (song.drive) {
      for (int e = 0; e < 8; ++e) {
        // Eight bass notes a bar; the fourth and the eighth jump up an octave.
        play(b, {t0 + e * beat * 0.5f, beat * 0.4f, midi(root + (e % 4 == 3 ? 12.0f : 0.0f)), Wave::Saw, 0.16f, 0.004f, 0.05f,
                 2.0f, 500.0f});
      }
      for (int q = 0; q < 4; ++q) kick(b, t0 + q * beat, 0.55f);
      // Beats are counted from zero, so these hits fall on the second and fourth beat of the bar.
      for (int q : {1, 3}) noiseHit(b, r, t0 + q * beat, 0.25f, 16.0f, 0.3f, 900.0f, 190.0f);
      for (int e = 0; e < 8; ++e) noiseHit(b, r, t0 + e * beat * 0.5f + beat * 0.25f, 0.06f, 60.0f, 0.1f, 6000.0f);
      static constexpr std::array<int, 8> kPattern{0, 1, 2, 1, 0, 2, 1, 2};
      for (int s = 0; s < 16; ++s) {
        // An arpeggio of sixteenths, the second half of the bar an octave higher. The chord 57,
        // 60, 64 gives 69, 72, 76, 72, 69, 76, 72, 76, then the same run from 81.
        const int tone = chord[static_cast<std::size_t>(kPattern[static_cast<std::size_t>(s % 8)])] + 12 + (s >= 8 ? 12 : 0);
        play(b, {t0 + s * beat * 0.25f, beat * 0.18f, midi(static_cast<float>(tone)), Wave::Square, 0.05f, 0.003f, 0.06f, 6.0f,
                 2600.0f});
      }
    } else {
      play(b, {t0, bar * 0.5f, midi(root), Wave::Sine, 0.22f, 0.02f, 0.3f});
      // Seven semitones up is the fifth, so the bass moves from root to fifth at mid-bar.
      play(b, {t0 + bar * 0.5f, bar * 0.45f, midi(root + 7.0f), Wave::Sine, 0.16f, 0.02f, 0.3f});
      for (int e = 0; e < 8; ++e) {
        // Eight notes walk round three chord tones, so the chord 60, 64, 67 gives 72, 76, 79, 72,
        // 76, 79, 72, 76.
        const int tone = chord[static_cast<std::size_t>(e % 3)] + 12;
        play(b, {t0 + e * beat * 0.5f, beat * 0.45f, midi(static_cast<float>(tone)), Wave::Triangle, 0.09f, 0.004f, 0.25f, 4.0f});
      }
      kick(b, t0, 0.25f);
      kick(b, t0 + 2.0f * beat, 0.2f);
      for (int q = 0; q < 4; ++q) noiseHit(b, r, t0 + q * beat + beat * 0.5f, 0.05f, 70.0f, 0.05f, 7000.0f);
    }
  }
}

// --- Loops of noise and tone -----------------------------------------------

void engineHum(Buffer& b, float seconds, Random& r) {
  auto& x = b.samples();
  // Once the base frequency fits the loop in whole cycles, its multiples below do as well, so the
  // entire harmonic series joins up.
  const float f0 = loopFrequency(48.0f, seconds);
  // A four-stroke's firing: strong even harmonics, a falling series.
  static constexpr std::array<float, 12> kHarmonics{1.0f, 0.9f, 0.45f, 0.6f, 0.25f, 0.3f, 0.12f, 0.15f, 0.06f, 0.07f, 0.03f, 0.03f};
  std::array<float, 12> phase{};
  // Random starting phases keep the twelve sines from peaking together, which would sound like a
  // train of clicks.
  for (float& p : phase) p = r.uniform();
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    float v = 0;
    for (std::size_t k = 0; k < kHarmonics.size(); ++k) v += kHarmonics[k] * std::sin(kTwoPi * (f0 * static_cast<float>(k + 1) * t + phase[k]));
    // This assigns and does not add, so the rumble has to come afterwards.
    x[i] = v;
  }
  std::vector<float> rumble = whiteNoise(x.size(), r);
  circularLowpass(rumble, 300.0f);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] += rumble[i] * 1.5f;
}

// Replaces the whole buffer with noise between the two cutoffs, so it has to run before anything
// else is mixed in. A swell rate of zero leaves the level steady.
void noiseLoop(Buffer& b, float seconds, Random& r, float low, float high, float swells) {
  auto& x = b.samples();
  x = whiteNoise(x.size(), r);
  circularHighpass(x, low);
  circularLowpass(x, high);
  if (swells > 0) {
    const float f1 = loopFrequency(swells, seconds), f2 = loopFrequency(swells * 2.7f, seconds);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // Two slow waves at unrelated rates move the level between 0.3 and 1.0; both were fitted to
      // the loop above.
      x[i] *= 0.65f + 0.2f * std::sin(kTwoPi * f1 * t) + 0.15f * std::sin(kTwoPi * f2 * t + 1.3f);
    }
  }
}

void crowd(Buffer& b, float seconds, Random& r) {
  noiseLoop(b, seconds, r, 250.0f, 2200.0f, 0.35f);
  auto& x = b.samples();
  // Many voices: a fast, uneven chatter on top of the roar.
  std::vector<float> chatter = whiteNoise(x.size(), r);
  circularLowpass(chatter, 6.0f);
  // Filtering noise down to 6 Hz leaves very little of it, so it is brought back to full range
  // before use; the roar is then scaled by 0.5 to 1.0.
  normalise(chatter, 1.0f);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] *= 0.75f + 0.25f * chatter[i];
  // A cheer, not a hiss: scattered claps and now and then a whistle. They
  // start clear of the loop point; what rings past it wraps round.
  std::vector<float> roar = x;
  // Brings the roar to a known level, so the fixed gains of the claps and whistles below stand in
  // the same proportion to it for each seed.
  normalise(roar, 1.0f);
  x = roar;
  // Shorter loops keep just the roar: the range of start times for the whistles would turn
  // negative below 0.8 s.
  if (seconds < 1.0f) return;
  const int claps = static_cast<int>(seconds * 7.0f);
  for (int i = 0; i < claps; ++i) {
    noiseHit(b, r, 0.05f + r.uniform() * (seconds - 0.3f), 0.08f, 70.0f, 0.35f + 0.25f * r.uniform(), 1200.0f);
  }
  const int whistles = std::max(1, static_cast<int>(seconds / 3.0f));
  for (int w = 0; w < whistles; ++w) {
    const float start = 0.1f + r.uniform() * (seconds - 0.8f);
    const float length = 0.45f;
    const float from = 1700.0f + 500.0f * r.uniform();
    float phase = 0;
    for (long i = 0; i < at(length); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // The position within the whistle, 0..1. The pitch peaks at 1.45 times its start when this
      // is about 0.31, is back by 0.625 and then holds: 1700 Hz rises to 2465 Hz and returns.
      const float u = t / length;
      // Up and back down: the "wheee-oo" of a fan's whistle.
      const float f = from * (1.0f + 0.45f * std::sin(glm::pi<float>() * std::min(1.0f, u * 1.6f)));
      phase += f / kRate;
      const float env = std::min(1.0f, t / 0.03f) * std::min(1.0f, (length - t) / 0.08f);
      b.add(at(start) + i, 0.3f * std::sin(kTwoPi * phase) * env);
    }
  }
}

void boostLoop(Buffer& b, float seconds, Random& r) {
  noiseLoop(b, seconds, r, 600.0f, 5000.0f, 1.5f);
  auto& x = b.samples();
  // The drone and its octave both complete whole cycles, so the loop point stays inaudible.
  const float f = loopFrequency(38.0f, seconds);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    x[i] += 0.08f * (std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * 2.0f * f * t));
  }
}

void rain(Buffer& b, float seconds, Random& r) {
  noiseLoop(b, seconds, r, 1200.0f, 9000.0f, 0.0f);
  const int drops = static_cast<int>(seconds * 30.0f);
  // Drops may start right up to the end, because the looping buffer wraps their tails onto the
  // start.
  for (int i = 0; i < drops; ++i) noiseHit(b, r, r.uniform() * seconds, 0.02f, 200.0f, 0.6f, 3000.0f);
}

// --- The engine's layers, wind, tyres, landing ------------------------------

/// A two-pole band-pass resonator (constant peak gain), run twice round a
/// loop so its ringing joins up at the loop point.
void circularBandpass(const std::vector<float>& in, std::vector<float>& out, float centre, float q, float gain, bool loop) {
  const float w = kTwoPi * centre / kRate, alpha = std::sin(w) / (2.0f * q), a0 = 1.0f + alpha;
  const float b0 = alpha / a0, b2 = -alpha / a0, a1 = -2.0f * std::cos(w) / a0, a2 = (1.0f - alpha) / a0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  for (int pass = loop ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      const float y = b0 * in[i] + b2 * x2 - a1 * y1 - a2 * y2;
      x2 = x1;
      x1 = in[i];
      y2 = y1;
      y1 = y;
      if (pass == 1) out[i] += y * gain;
    }
  }
}

struct EngineLayer {
  float rpm;
  bool underLoad;
};

EngineLayer engineLayerOf(SoundBank::Sound s) {
  using S = SoundBank::Sound;
  switch (s) {
    case S::EngineLowOn: return {1000, true};
    case S::EngineLowOff: return {1000, false};
    case S::EngineMidOn: return {2600, true};
    case S::EngineMidOff: return {2600, false};
    case S::EngineHighOn: return {4400, true};
    case S::EngineHighOff: return {4400, false};
    case S::EngineTopOn: return {6400, true};
    default: return {6400, false};
  }
}

/// A four-cylinder engine at a steady speed: a train of firing pulses (two a
/// revolution), each cylinder a little stronger or weaker than the others
/// and each firing a little uneven, rung through the fixed resonances of the
/// exhaust and the intake. As the speed changes, the firing's harmonics move
/// through the fixed resonances: that is what makes an engine sound like one
/// rather than a tone. Under load the pulses are strong and the intake roars;
/// coasting they are soft, darker, and now and then one burbles.
void engineLayer(Buffer& b, float seconds, Random& r, EngineLayer layer) {
  auto& x = b.samples();
  const float firing = loopFrequency(layer.rpm / 60.0f * 2.0f, seconds);
  const long firings = std::lround(firing * seconds);
  std::array<float, 4> cylinder{};
  for (float& c : cylinder) c = 1.0f + 0.14f * r.signedUnit();
  std::vector<float> pulses(x.size(), 0.0f);
  const float width = std::min(0.0018f, 0.35f / firing);  // seconds: a short half-sine push
  const long widthSamples = std::max(2L, at(width));
  for (long k = 0; k < firings; ++k) {
    float amp = cylinder[static_cast<std::size_t>(k % 4)] * (1.0f + 0.1f * r.signedUnit());
    if (!layer.underLoad) {
      amp *= 0.55f;
      if (r.uniform() < 0.06f) amp *= 0.3f;  // a weak firing: the coasting burble
    }
    const float start = (static_cast<float>(k) + 0.03f * r.signedUnit()) / firing;
    for (long i = 0; i < widthSamples; ++i) {
      const float v = std::sin(glm::pi<float>() * static_cast<float>(i) / static_cast<float>(widthSamples)) * amp;
      long at0 = at(start) + i;
      at0 %= static_cast<long>(pulses.size());
      if (at0 < 0) at0 += static_cast<long>(pulses.size());
      pulses[static_cast<std::size_t>(at0)] += v;
    }
  }
  // Turbulence: noise that swells with each firing.
  std::vector<float> breath = whiteNoise(x.size(), r);
  std::vector<float> firingEnvelope = pulses;
  circularLowpass(firingEnvelope, 60.0f + firing);
  for (std::size_t i = 0; i < x.size(); ++i) breath[i] *= 0.3f + std::abs(firingEnvelope[i]) * 4.0f;

  std::fill(x.begin(), x.end(), 0.0f);
  const float load = layer.underLoad ? 1.0f : 0.0f;
  circularBandpass(pulses, x, 95.0f, 1.6f, 1.0f, true);           // the body of the exhaust
  circularBandpass(pulses, x, 310.0f, 2.5f, 0.7f, true);          // the pipe
  circularBandpass(pulses, x, 1150.0f, 1.4f, 0.12f + 0.3f * load, true);  // the intake's roar
  circularBandpass(breath, x, 650.0f, 0.8f, 0.04f + 0.08f * load, true);
  circularBandpass(breath, x, 2400.0f, 1.2f, 0.01f + 0.04f * load, true);
  // The crank's own note, under everything.
  const float crank = firing * 0.5f;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    x[i] += 0.08f * std::sin(kTwoPi * crank * t) + 0.12f * std::sin(kTwoPi * firing * t + 0.4f);
  }
  circularLowpass(x, layer.underLoad ? 5200.0f : 3000.0f);
}

/// Air rushing past the car: broadband noise with a hollow resonance and
/// slow gusts, darker than a hiss.
void windLoop(Buffer& b, float seconds, Random& r) {
  auto& x = b.samples();
  std::vector<float> noise = whiteNoise(x.size(), r);
  std::fill(x.begin(), x.end(), 0.0f);
  circularBandpass(noise, x, 260.0f, 0.7f, 1.0f, true);
  circularBandpass(noise, x, 900.0f, 2.5f, 0.35f, true);
  circularBandpass(noise, x, 2600.0f, 1.5f, 0.08f, true);
  const float g1 = loopFrequency(0.23f, seconds), g2 = loopFrequency(0.61f, seconds), g3 = loopFrequency(1.7f, seconds);
  for (std::size_t i = 0; i < x.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    x[i] *= 0.7f + 0.18f * std::sin(kTwoPi * g1 * t) + 0.08f * std::sin(kTwoPi * g2 * t + 2.1f) + 0.04f * std::sin(kTwoPi * g3 * t);
  }
}

/// Rubber sliding on asphalt: a cluster of squealing partials that waver
/// against each other, over the hiss of the tread.
void tyreSkid(Buffer& b, float seconds, Random& r) {
  auto& x = b.samples();
  std::vector<float> noise = whiteNoise(x.size(), r);
  std::fill(x.begin(), x.end(), 0.0f);
  circularBandpass(noise, x, 3200.0f, 1.2f, 0.35f, true);
  const std::array<float, 3> partials{1050.0f, 1580.0f, 2230.0f};
  const std::array<float, 3> gains{0.5f, 0.3f, 0.15f};
  for (std::size_t p = 0; p < partials.size(); ++p) {
    const float f0 = loopFrequency(partials[p], seconds);
    const float m1 = loopFrequency(5.0f + 2.0f * static_cast<float>(p), seconds), m2 = loopFrequency(17.0f + 3.0f * r.uniform(), seconds);
    const float am = loopFrequency(9.0f + 4.0f * r.uniform(), seconds);
    const float d1 = 0.02f * f0, d2 = 0.008f * f0;
    for (std::size_t i = 0; i < x.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // Phase of a tone whose frequency wavers by d1, d2 at m1, m2 hertz:
      // the wavering integrates to whole cycles over the loop.
      const float phase = f0 * t - d1 / (kTwoPi * m1) * std::cos(kTwoPi * m1 * t) - d2 / (kTwoPi * m2) * std::cos(kTwoPi * m2 * t);
      const float flutter = 0.75f + 0.25f * std::sin(kTwoPi * am * t + static_cast<float>(p));
      x[i] += gains[p] * flutter * std::sin(kTwoPi * phase);
    }
  }
}

/// A hover motor's turbine at a steady speed: the whine of its blades (two
/// stages a little apart, so they beat), the hollow roar of its fan and the
/// rush of air through it, which grows when it pushes.
void hoverTurbine(Buffer& b, float seconds, Random& r, bool pushing) {
  auto& x = b.samples();
  std::vector<float> noise = whiteNoise(x.size(), r);
  std::fill(x.begin(), x.end(), 0.0f);
  circularBandpass(noise, x, 1800.0f, 1.0f, pushing ? 0.5f : 0.22f, true);
  circularBandpass(noise, x, 140.0f, 2.0f, 0.9f, true);
  const std::array<std::pair<float, float>, 4> tones{{{920.0f, 0.22f}, {947.0f, 0.16f}, {1840.0f, 0.08f}, {2790.0f, 0.04f}}};
  const float wobble = loopFrequency(3.0f, seconds);
  for (const auto& [hz, gain] : tones) {
    const float f = loopFrequency(hz, seconds);
    for (std::size_t i = 0; i < x.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      x[i] += gain * (pushing ? 1.0f : 0.7f) * (0.85f + 0.15f * std::sin(kTwoPi * wobble * t)) * std::sin(kTwoPi * f * t);
    }
  }
}

/// The car coming down on its wheels: a deep thud, the suspension's knock
/// and a short rattle of the body.
void landingThump(Buffer& b, Random& r) {
  kick(b, 0.0f, 1.0f);
  const long n = std::min(at(0.5f), b.size());
  float lp = 0, lp2 = 0;
  const float a = 1.0f - std::exp(-kTwoPi * 700.0f / kRate);
  for (long i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    lp += a * (r.signedUnit() - lp);
    lp2 += a * (lp - lp2);
    b.add(i, lp2 * std::exp(-t * 14.0f) * 1.6f);
  }
  for (auto [f, gain] : {std::pair{210.0f, 0.25f}, {560.0f, 0.12f}}) {
    play(b, {0.01f, 0.02f, f, Wave::Sine, gain, 0.001f, 0.12f, 30.0f});
  }
  noiseHit(b, r, 0.05f, 0.12f, 40.0f, 0.12f, 2500.0f);
}

// --- One-shots --------------------------------------------------------------

void voice(Buffer& b, float seconds, Random& r) {
  // A babble of syllables through two vowel formants: a line waiting for its actor.
  static constexpr std::array<std::array<float, 2>, 5> kVowels{{{800, 1200}, {400, 2000}, {300, 2300}, {500, 900}, {350, 800}}};
  float t = 0.05f;
  const float f0 = 115.0f + 50.0f * r.uniform();
  // Phrases of a few syllables follow each other until 0.15 s before the end; the last syllable
  // may overrun, and Buffer drops the excess. A clip of 0.2 s or less gets no syllable and stays
  // silent.
  while (t < seconds - 0.15f) {
    const int syllables = 2 + static_cast<int>(r.uniform() * 3.0f);
    for (int s = 0; s < syllables && t < seconds - 0.15f; ++s) {
      // Multiplying by slightly less than 5 keeps the index at 4 when uniform() returns exactly 1.
      const auto& vowel = kVowels[static_cast<std::size_t>(r.uniform() * 4.999f)];
      const float len = 0.12f + 0.1f * r.uniform();
      const float pitch = f0 * (1.0f + 0.12f * r.signedUnit());
      const long n = at(len);
      // Two resonators (biquad band-passes) on a buzz.
      struct Biquad {
        float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        // Coefficients of a band-pass centred on f hertz, with a gain of 1 there; a larger q makes
        // the band narrower. The middle input coefficient of this filter is zero, which is why
        // there is no b1.
        Biquad(float f, float q) {
          const float w = kTwoPi * f / kRate, alpha = std::sin(w) / (2.0f * q), a0 = 1.0f + alpha;
          b0 = alpha / a0;
          b2 = -alpha / a0;
          a1 = -2.0f * std::cos(w) / a0;
          a2 = (1.0f - alpha) / a0;
        }
        // Keeps the last two inputs and outputs, so it must be called exactly once per sample, in
        // order.
        float step(float x) {
          const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
          x2 = x1;
          x1 = x;
          y2 = y1;
          y1 = y;
          return y;
        }
      };
      Biquad f1(vowel[0], 6.0f), f2(vowel[1], 8.0f);
      float phase = 0;
      for (long i = 0; i < n; ++i) {
        const float tt = static_cast<float>(i) / kRate;
        // The pitch sinks by 15% over the syllable, as in speech.
        phase += pitch * (1.0f - 0.15f * tt / len) / kRate;
        const float buzz = wave(Wave::Saw, phase) + 0.05f * r.signedUnit();
        const float env = std::min(1.0f, tt / 0.02f) * std::min(1.0f, (len - tt) / 0.04f);
        b.add(at(t) + i, (f1.step(buzz) + 0.6f * f2.step(buzz)) * env);
      }
      t += len + 0.02f;
    }
    t += 0.12f + 0.15f * r.uniform();
  }
}

void engineStart(Buffer& b, float seconds, Random& r) {
  // The starter cranks, then the engine catches and settles to idle.
  const float crank = std::min(0.6f, seconds * 0.35f);
  // Eleven strokes a second: a crank of 0.6 s gets seven, the last at 0.55 s.
  for (float t = 0; t < crank; t += 1.0f / 11.0f) noiseHit(b, r, t, 0.07f, 40.0f, 0.4f, 200.0f, 90.0f);
  const long start = at(crank);
  const long n = b.size() - start;
  float phase = 0;
  for (long i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The engine flares as it catches: 0.35 s in, the pitch reaches 2.2 times 48 Hz, about 106 Hz,
    // then settles back to 48 Hz.
    const float rev = 1.0f + 1.2f * std::exp(-std::pow(t - 0.35f, 2.0f) * 18.0f);
    phase += 48.0f * rev / kRate;
    float v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(kTwoPi * phase * static_cast<float>(k)) / static_cast<float>(k);
    // The last 0.2 s fade out, because the engine is still running when the clip ends.
    const float env = std::min(1.0f, t / 0.05f) * std::min(1.0f, static_cast<float>(n - i) / (0.2f * kRate));
    b.add(start + i, v * env * 0.5f);
  }
}

void sweep(Buffer& b, Random& r, float seconds, float from, float to, float gain) {
  const long n = std::min(at(seconds), b.size());
  float lp = 0, lp2 = 0;
  for (long i = 0; i < n; ++i) {
    // The fraction of the sweep done, not seconds.
    const float t = static_cast<float>(i) / static_cast<float>(std::max(n, 1L));
    const float f = from + (to - from) * t;
    const float a = 1.0f - std::exp(-kTwoPi * f / kRate);
    const float x = r.signedUnit();
    lp += a * (x - lp);
    // Subtracting this slower filter from the first leaves a band of noise that moves along with
    // the cutoff.
    lp2 += a * 0.5f * (lp - lp2);
    b.add(i, (lp - lp2) * std::sin(glm::pi<float>() * t) * gain);
  }
}

void bell(Buffer& b, float start, float f, float gain, float decay) {
  for (auto [ratio, amp] : {std::pair{1.0f, 1.0f}, {2.0f, 0.5f}, {2.76f, 0.35f}, {5.4f, 0.15f}}) {
    // Higher partials die away faster, in proportion to their ratio, so the strike is bright and
    // the tail nearly a pure tone.
    play(b, {start, 1.5f, f * ratio, Wave::Sine, gain * amp, 0.002f, 0.05f, decay * ratio * 0.8f});
  }
}

// Compares whole words, so "ring" is not found in "string".
bool hasAny(const std::vector<std::string>& words, std::initializer_list<std::string_view> wanted) {
  for (const auto& w : words) {
    for (std::string_view x : wanted) {
      if (w == x) return true;
    }
  }
  return false;
}

// Splits at anything that is not a letter or digit, at a capital after a small letter and where
// digits follow letters, and lowercases the rest: "beep2" gives "beep" and "2".
std::vector<std::string> wordsOf(std::string_view name) {
  std::vector<std::string> words;
  std::string now;
  auto flush = [&] {
    if (!now.empty()) words.push_back(now);
    now.clear();
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) {
      flush();
      continue;
    }
    // "MenuMusic" and "engineHum" are two words each.
    if (std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]))) flush();
    if (std::isdigit(c) && !now.empty() && !std::isdigit(static_cast<unsigned char>(now.back()))) flush();
    now += static_cast<char>(std::tolower(c));
  }
  flush();
  return words;
}

}  // namespace

SoundBank::Sound SoundBank::classify(std::string_view name, float length) {
  const auto w = wordsOf(name);
  if (hasAny(w, {"music", "theme", "song", "bgm", "soundtrack", "track"})) {
    return hasAny(w, {"menu", "title", "main", "garage", "shop", "showroom"}) ? Sound::MenuMusic : Sound::GameMusic;
  }
  if (hasAny(w, {"start", "ignition", "starter"}) && hasAny(w, {"engine", "car", "motor"})) return Sound::EngineStart;
  if (hasAny(w, {"hover", "turbine"})) return hasAny(w, {"off", "idle", "coast", "coasting"}) ? Sound::HoverOff : Sound::HoverOn;
  if (hasAny(w, {"engine", "motor"}) && hasAny(w, {"low", "mid", "high", "top"})) {
    // A layer of the engine: its speed band, under load ("on") or coasting ("off").
    const bool off = hasAny(w, {"off", "coast", "coasting"});
    if (hasAny(w, {"low"})) return off ? Sound::EngineLowOff : Sound::EngineLowOn;
    if (hasAny(w, {"mid"})) return off ? Sound::EngineMidOff : Sound::EngineMidOn;
    if (hasAny(w, {"high"})) return off ? Sound::EngineHighOff : Sound::EngineHighOn;
    return off ? Sound::EngineTopOff : Sound::EngineTopOn;
  }
  if (hasAny(w, {"engine", "motor", "hum", "idle", "rpm"})) return Sound::EngineHum;
  if (hasAny(w, {"boost", "nitro", "nitrous", "nos", "turbo"})) {
    return hasAny(w, {"loop", "hiss"}) || length >= 1.5f ? Sound::BoostLoop : Sound::BoostShot;
  }
  if (hasAny(w, {"countdown", "beep", "count"})) {
    if (hasAny(w, {"go", "start", "final"})) return Sound::BeepGo;
    // Long enough to hold the whole "3, 2, 1, go": one clip for the countdown.
    return length >= kCountdownRunSeconds ? Sound::Countdown : Sound::Beep;
  }
  if (hasAny(w, {"go"})) return Sound::BeepGo;
  // A clock's tick is a click; the HUD's hurry-up loop is one a second.
  if (hasAny(w, {"click", "button", "tap", "ui", "select", "tick", "clock"})) return Sound::Click;
  if (hasAny(w, {"coin", "coins", "cash", "money", "reward", "collect"})) return Sound::Coins;
  if (hasAny(w, {"unlock", "unlocked", "purchase", "buy", "bought", "upgrade"})) return Sound::Unlock;
  if (hasAny(w, {"crowd", "cheer", "cheering", "applause", "audience"})) return Sound::Crowd;
  if (hasAny(w, {"lose", "lost", "fail", "failed", "gameover", "over", "wrong"})) return Sound::JingleLose;
  if (hasAny(w, {"jingle", "win", "won", "victory", "complete", "completed", "success", "finish", "level", "star", "stars"})) {
    return Sound::Jingle;
  }
  if (hasAny(w, {"ring", "checkpoint", "pickup", "time", "bonus", "bell"})) return Sound::Ring;
  if (hasAny(w, {"voice", "line", "announcer", "speech", "say", "vo", "talk", "narrator"})) return Sound::Voice;
  if (hasAny(w, {"landing", "land", "thump"})) return Sound::Landing;
  if (hasAny(w, {"crash", "hit", "impact", "collision", "bump", "thud"})) return Sound::Crash;
  if (hasAny(w, {"wind"}) && !hasAny(w, {"whoosh", "swoosh"})) return Sound::Wind;
  if (hasAny(w, {"whoosh", "swoosh", "swipe", "transition", "air"})) return Sound::Whoosh;
  if (hasAny(w, {"skid", "screech", "tyre", "tire", "drift"})) return Sound::Skid;
  if (hasAny(w, {"rain", "storm", "weather"})) return Sound::Rain;
  return Sound::Blip;
}

std::string_view SoundBank::soundName(Sound s) {
  static constexpr std::array<std::string_view, kSoundCount> kNames{
      "menu music", "gameplay music", "click", "beep", "go beep", "countdown", "jingle", "losing jingle", "crowd", "coins", "unlock",
      "engine start", "engine hum", "boost loop", "boost", "ring", "voice", "crash", "whoosh", "skid", "rain", "blip",
      "engine low under load", "engine low coasting", "engine mid under load", "engine mid coasting",
      "engine high under load", "engine high coasting", "engine top under load", "engine top coasting", "wind", "landing",
      "hover turbine pushing", "hover turbine idling"};
  return kNames[static_cast<std::size_t>(s)];
}

bool SoundBank::loops(Sound s) {
  switch (s) {
    case Sound::MenuMusic:
    case Sound::GameMusic:
    case Sound::EngineHum:
    case Sound::BoostLoop:
    case Sound::Crowd:
    case Sound::Rain:
    case Sound::Skid:
    case Sound::EngineLowOn:
    case Sound::EngineLowOff:
    case Sound::EngineMidOn:
    case Sound::EngineMidOff:
    case Sound::EngineHighOn:
    case Sound::EngineHighOff:
    case Sound::EngineTopOn:
    case Sound::EngineTopOff:
    case Sound::Wind:
    case Sound::HoverOn:
    case Sound::HoverOff: return true;
    default: return false;
  }
}

std::vector<float> SoundBank::synthesise(Sound sound, float seconds, std::uint32_t seed) {
  seconds = std::clamp(std::isnan(seconds) ? 0.0f : seconds, 0.0f, kMaxSeconds);
  const bool loop = loops(sound);
  Buffer b(seconds, loop);
  if (b.size() == 0) return {};
  Random r(seed);
  float peak = 0.8f;
  switch (sound) {
    case Sound::MenuMusic:
      music(b, {96.0f, {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}}, false}, seconds, r);
      peak = 0.55f;
      break;
    case Sound::GameMusic:
      music(b, {128.0f, {{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}}, true}, seconds, r);
      peak = 0.55f;
      break;
    case Sound::Click:
      noiseHit(b, r, 0.0f, 0.012f, 300.0f, 0.5f, 2000.0f);
      play(b, {0.0f, 0.01f, 1800.0f, Wave::Sine, 0.6f, 0.001f, 0.03f, 40.0f});
      peak = 0.6f;
      break;
    case Sound::Beep: play(b, {0.0f, 0.18f, 880.0f, Wave::Square, 0.5f, 0.004f, 0.08f, 2.0f, 3000.0f}); peak = 0.6f; break;
    case Sound::BeepGo: play(b, {0.0f, 0.5f, 1320.0f, Wave::Square, 0.5f, 0.004f, 0.2f, 1.5f, 3500.0f}); peak = 0.65f; break;
    case Sound::Countdown: {
      // Three beeps and a higher, longer "go", one for each picture of the
      // countdown: the clip's length is split in four.
      const float step = seconds / 4.0f;
      for (int i = 0; i < 3; ++i) play(b, {static_cast<float>(i) * step, 0.18f, 880.0f, Wave::Square, 0.5f, 0.004f, 0.08f, 2.0f, 3000.0f});
      play(b, {3.0f * step, std::min(0.5f, step * 0.6f), 1320.0f, Wave::Square, 0.5f, 0.004f, 0.2f, 1.5f, 3500.0f});
      play(b, {3.0f * step, std::min(0.5f, step * 0.6f), 660.0f, Wave::Triangle, 0.3f, 0.004f, 0.2f, 1.5f});
      peak = 0.65f;
      break;
    }
    case Sound::Jingle: {
      const std::array<float, 5> notes{72, 76, 79, 84, 88};
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const float t = static_cast<float>(i) * 0.11f;
        const float hold = i + 1 == notes.size() ? 0.6f : 0.1f;
        play(b, {t, hold, midi(notes[i]), Wave::Square, 0.2f, 0.003f, 0.25f, 1.5f, 3500.0f});
        play(b, {t, hold, midi(notes[i] - 12), Wave::Triangle, 0.25f, 0.003f, 0.25f, 1.0f});
      }
      break;
    }
    case Sound::JingleLose: {
      const std::array<float, 4> notes{67, 66, 65, 64};
      for (std::size_t i = 0; i < notes.size(); ++i) {
        const float hold = i + 1 == notes.size() ? 0.7f : 0.22f;
        play(b, {static_cast<float>(i) * 0.26f, hold, midi(notes[i]), Wave::Triangle, 0.35f, 0.01f, 0.2f, 0.8f});
      }
      break;
    }
    // Full level: the finish plays it quietly over the idling engine (at 0.07 of the music channel).
    case Sound::Crowd: crowd(b, seconds, r); peak = 0.9f; break;
    case Sound::Coins:
      bell(b, 0.0f, midi(83), 0.3f, 9.0f);
      bell(b, 0.08f, midi(88), 0.35f, 6.0f);
      break;
    case Sound::Unlock: {
      // A short brass call (G, G, then a held C major chord) with a sparkle
      // of bells over the chord.
      auto brass = [&b](float t, float hold, float note, float gain) {
        play(b, {t, hold, midi(note), Wave::Saw, gain, 0.012f, 0.18f, 0.6f, 2200.0f, 0.005f});
      };
      brass(0.0f, 0.09f, 67, 0.25f);
      brass(0.13f, 0.09f, 67, 0.25f);
      for (float note : {60.0f, 64.0f, 67.0f, 72.0f}) brass(0.26f, 0.55f, note, 0.16f);
      for (int i = 0; i < 6; ++i) bell(b, 0.26f + static_cast<float>(i) * 0.06f, midi(84.0f + static_cast<float>(i * 4 % 12)), 0.1f, 5.0f);
      sweep(b, r, std::min(seconds, 0.8f), 2000.0f, 8000.0f, 0.08f);
      break;
    }
    case Sound::EngineStart: engineStart(b, seconds, r); break;
    case Sound::EngineHum: engineHum(b, seconds, r); peak = 0.6f; break;
    case Sound::BoostLoop: boostLoop(b, seconds, r); peak = 0.55f; break;
    case Sound::BoostShot:
      sweep(b, r, seconds, 400.0f, 5000.0f, 1.0f);
      kick(b, 0.0f, 0.6f);
      break;
    case Sound::Ring: bell(b, 0.0f, midi(84), 0.4f, 3.0f); peak = 0.6f; break;
    case Sound::Voice: voice(b, seconds, r); peak = 0.6f; break;
    case Sound::Crash:
      kick(b, 0.0f, 0.9f);
      noiseHit(b, r, 0.0f, std::min(seconds, 0.9f), 5.0f, 0.8f, 300.0f);
      break;
    case Sound::Whoosh: sweep(b, r, seconds, 300.0f, 3000.0f, 1.0f); break;
    case Sound::Skid: tyreSkid(b, seconds, r); peak = 0.6f; break;
    case Sound::EngineLowOn:
    case Sound::EngineMidOn:
    case Sound::EngineHighOn:
    case Sound::EngineTopOn:
      engineLayer(b, seconds, r, engineLayerOf(sound));
      peak = 0.7f;
      break;
    case Sound::EngineLowOff:
    case Sound::EngineMidOff:
    case Sound::EngineHighOff:
    case Sound::EngineTopOff:
      // Coasting is quieter than pulling: the crossfade by load is heard.
      engineLayer(b, seconds, r, engineLayerOf(sound));
      peak = 0.45f;
      break;
    case Sound::Wind: windLoop(b, seconds, r); peak = 0.5f; break;
    case Sound::Landing: landingThump(b, r); peak = 0.9f; break;
    case Sound::HoverOn: hoverTurbine(b, seconds, r, true); peak = 0.6f; break;
    case Sound::HoverOff: hoverTurbine(b, seconds, r, false); peak = 0.4f; break;
    case Sound::Rain: rain(b, seconds, r); peak = 0.4f; break;
    case Sound::Blip: play(b, {0.0f, 0.08f, 520.0f + static_cast<float>(seed % 400), Wave::Sine, 0.5f, 0.004f, 0.08f, 6.0f}); peak = 0.5f; break;
  }
  auto& x = b.samples();
  normalise(x, peak);
  // A one-shot starts and ends at rest, so it never clicks.
  if (!b.loop()) fadeEnds(x, 0.004f);
  return std::move(x);
}

namespace {

/// The recording a music clip of this length plays, if there is one.
const MusicRecording* recordingOf(SoundBank::Sound sound, float seconds) {
  if (sound != SoundBank::Sound::MenuMusic && sound != SoundBank::Sound::GameMusic) return nullptr;
  for (const MusicRecording& r : musicRecordings()) {
    if (SoundBank::classify(r.clipName, r.seconds) == sound && std::abs(r.seconds - seconds) <= 0.05f) return &r;
  }
  return nullptr;
}

/// Exactly the clip's length, so the loop point is where the mixer wraps.
std::size_t samplesIn(float seconds) { return static_cast<std::size_t>(std::max(0.0f, seconds) * kRate + 0.5f); }

}  // namespace

std::vector<float> SoundBank::recording(Sound sound, float seconds) {
  const MusicRecording* r = recordingOf(sound, seconds);
  if (!r) return {};
  std::vector<float> x = decodeOggVorbisMono(r->ogg, kSampleRate);
  if (x.empty()) return {};
  x.resize(samplesIn(seconds), 0.0f);
  return x;
}

std::vector<float> SoundBank::make(Sound sound, float seconds, std::uint32_t seed) {
  std::vector<float> x = recording(sound, seconds);
  return x.empty() ? synthesise(sound, seconds, seed) : x;
}

#ifdef __EMSCRIPTEN__
SoundBank::SoundBank() = default;
SoundBank::~SoundBank() = default;
#else
SoundBank::SoundBank() : worker_([this](std::stop_token stop) { work(stop); }) {}

// Jobs still queued are dropped; one already being synthesised runs to its end before the thread
// stops.
SoundBank::~SoundBank() {
  worker_.request_stop();
  wake_.notify_all();
}
#endif

// Counts the clips asked for, including those whose samples are not ready yet.
std::size_t SoundBank::size() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

SoundBank::Entry& SoundBank::entryFor(const engine::AudioClip& clip, std::unique_lock<std::mutex>& lock, bool playingNow) {
  const Key key{clip.name, clip.length};
  const auto found = cache_.find(key);
  const bool fresh = found == cache_.end();
  Entry& entry = fresh ? cache_[key] : found->second;
#ifdef __EMSCRIPTEN__
  // No worker: a clip is made where it is first asked for.
  const bool makeHere = true;
  (void)playingNow;
#else
  const bool makeHere = playingNow && clip.length <= kAtOnceSeconds;
#endif
  if (!fresh && (entry.samples || !entry.streamed.ogg.empty() || !makeHere)) return entry;
  const Sound sound = classify(clip.name, clip.length);
  if (fresh) {
    // A song is not made at all: each voice decodes its recording as it
    // plays. One that does not stream (another channel count or rate) is
    // decoded whole, as any long clip.
    if (const MusicRecording* r = recordingOf(sound, clip.length); r && OggVorbisStream::open(r->ogg, kSampleRate, 0)) {
      entry.streamed = {{}, {}, r->ogg, samplesIn(clip.length)};
      return entry;
    }
    if (clip.length > kMaxSeconds) spdlog::warn("Audio clip '{}' lasts {} s; synthesising the first {} s", clip.name, clip.length, kMaxSeconds);
    if (sound == Sound::Blip) spdlog::info("Audio clip '{}' names no sound the bank knows; it plays a blip", clip.name);
    spdlog::debug("Synthesising '{}' as {} ({} s)", clip.name, soundName(sound), clip.length);
  }
  if (makeHere) {
    // Quick enough to make here: a click is ready for the frame that plays
    // it, even when the worker has not reached it yet.
    lock.unlock();
    auto samples = std::make_shared<const Pcm>(toPcm(make(sound, clip.length, fnv1a(clip.name))));
    lock.lock();
    if (!entry.samples) entry.samples = std::move(samples);
  } else {
    jobs_.push_back({key, sound, fnv1a(clip.name)});
    wake_.notify_one();
  }
  return entry;
}

void SoundBank::prepare(const engine::AudioClip& clip) {
  if (!clip.samples.empty()) return;
  std::unique_lock lock(mutex_);
  entryFor(clip, lock, false);
}

SoundBank::ClipSamples SoundBank::samplesFor(const std::shared_ptr<const engine::AudioClip>& clip) {
  if (!clip) return {};
  // A clip that brings its samples plays them, kept alive by the clip.
  if (!clip->samples.empty()) return {{{}, clip->samples, {}, 0}, clip};
  std::unique_lock lock(mutex_);
  const Entry& entry = entryFor(*clip, lock, true);
  // The recording is the program's own data: it needs no keeping alive.
  if (!entry.streamed.ogg.empty()) return {entry.streamed, std::shared_ptr<const void>(entry.streamed.ogg.data(), [](const void*) {})};
  const std::shared_ptr<const Pcm> made = entry.samples;
  if (!made) return {};
  return {{*made, {}, {}, 0}, made};
}

SoundBank::Pcm SoundBank::toPcm(const std::vector<float>& samples) {
  Pcm pcm(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const float x = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -1.0f, 1.0f);
    pcm[i] = static_cast<std::int16_t>(std::lround(x * 32767.0f));
  }
  return pcm;
}

#ifndef __EMSCRIPTEN__
void SoundBank::work(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
    if (stop.stop_requested()) return;
    const Job job = jobs_.front();
    jobs_.pop_front();
    lock.unlock();
    auto samples = std::make_shared<const Pcm>(toPcm(make(job.sound, job.key.second, job.seed)));
    lock.lock();
    // A short clip played before the worker reached it was made at once.
    if (auto& made = cache_[job.key].samples; !made) made = std::move(samples);
  }
}
#endif

}  // namespace desktop
