#pragma once
// Mixes the engine's playing voices into mono samples. The engine's audio
// model says which voices play, where each is, how loud and how fast; the
// mixer keeps its own sample-exact place in each voice from the moment it
// first hears of it, so playback is smooth between frames:
//   - gain changes glide across a block instead of clicking;
//   - a non-looping voice stops at its clip's length and stays silent even
//     while the model, a frame behind, still lists it;
//   - a looping voice wraps at the clip's length;
//   - a voice that leaves the list (stopped, paused, its scene gone) fades
//     out over a few milliseconds;
//   - a voice whose model position jumps (setTime) follows it.
// The sum goes through a limiter, so it never clips: a peak over
// kLimitThreshold turns the whole mix down at once, just enough, and the
// gain comes back over kLimitReleaseSeconds (no hard edge, no crackle when
// the crowd, the engine and a jingle land on the same moment).

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "desktop/OggVorbisStream.h"

namespace desktop {

class Mixer {
public:
  /// A clip's mono samples at the clip rate: the sound bank's 16-bit copies
  /// (half the memory of floats), the floats a clip brings with it, or a
  /// recorded song, which each voice decodes as it plays (OggVorbisStream:
  /// a 30 s song would be 2.6 MiB even as 16-bit samples).
  struct Samples {
    std::span<const std::int16_t> pcm;
    std::span<const float> floats;
    std::span<const unsigned char> ogg;  ///< a mono Ogg Vorbis recording at the clip rate
    std::size_t oggLength = 0;           ///< samples the recording plays for
    std::size_t size() const { return !ogg.empty() ? oggLength : pcm.empty() ? floats.size() : pcm.size(); }
    /// The pcm or float samples (a recording is read through its voice's stream).
    float operator[](std::size_t i) const { return pcm.empty() ? floats[i] : static_cast<float>(pcm[i]) * (1.0f / 32767.0f); }
  };

  struct Voice {
    std::uint64_t id = 0;
    Samples samples;                   ///< may be shorter than the clip
    std::shared_ptr<const void> owner;  ///< keeps `samples` alive while the voice fades; null: not ready, silent
    double length = 0.0;    ///< seconds: the clip's length, where playback ends or wraps
    double position = 0.0;  ///< seconds: where the model says the voice is
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  /// A voice's model position this far from the mixer's own makes it jump.
  static constexpr double kResyncSeconds = 0.3;
  /// How long a voice that left the list takes to fade out.
  static constexpr double kFadeSeconds = 0.005;
  /// The loudest the mix comes out (about -0.9 dB full scale).
  static constexpr float kLimitThreshold = 0.9f;
  /// How fast the limiter lets the gain come back after a peak.
  static constexpr double kLimitReleaseSeconds = 0.15;

  Mixer(int outputRate, int clipRate);

  /// Writes `out.size()` samples: the sum of the voices, advanced by as much.
  void mix(std::span<const Voice> voices, std::span<float> out);
  /// Voices still sounding (including ones fading out).
  std::size_t sounding() const;

private:
  struct State {
    Samples samples;
    std::shared_ptr<const void> owner;
    std::unique_ptr<OggVorbisStream> stream;  ///< for a recording: this voice's place in its decode
    const unsigned char* streamData = nullptr;  ///< the recording `stream` was opened on
    double cursor = 0.0;  ///< in clip samples
    double end = 0.0;     ///< clip length in clip samples
    float gain = 0.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool finished = false;
    bool listed = false;
    float fade = 1.0f;    ///< 1 while listed; falls to 0 once it leaves
  };

  float sample(State& s, double at) const;
  void render(State& s, float gainFrom, float gainTo, float fadeStep, std::span<float> out) const;

  void limit(std::span<float> out);

  int outputRate_;
  int clipRate_;
  float envelope_ = 0.0f;  ///< the limiter's peak follower
  std::unordered_map<std::uint64_t, State> states_;
};

}  // namespace desktop
