#pragma once
// The game's sounds. The music is recorded (rendered from note data through a
// soundfont at build time, MusicRecordings.h) and handed to the mixer as the
// recording, which each voice decodes as it plays; everything else is
// synthesised at start-up instead of loaded: the engine's
// clips carry a name and a length, and the bank makes samples for them from
// what the name says (menu or gameplay music, click, countdown beeps or a
// whole countdown, jingles, crowd, coins, unlock, engine start, the engine
// hum and the engine's layers by speed and load, a hover turbine, boost loop and one-shots,
// ring tones, voice-line placeholders, crashes, whooshes, skids, wind, the
// landing thump).
// The same name and length always give the same samples. Loops (music, hum,
// crowd, boost, rain) join seamlessly at their length.
//
// Clips are made on the bank's own worker thread, so no frame waits for
// them: until a long one is ready
// the bank answers null and the voice is silent. A short clip that plays
// before the worker has made it is made at once instead.
// In a web page there is no worker (a page's threads need headers the server
// may not send): prepare() makes the clip at once, while the scene loads.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/Mixer.h"
#include "platform/engine/audio/AudioClip.h"

namespace desktop {

class SoundBank {
public:
  enum class Sound {
    MenuMusic, GameMusic, Click, Beep, BeepGo, Countdown, Jingle, JingleLose, Crowd, Coins, Unlock, EngineStart,
    EngineHum, BoostLoop, BoostShot, Ring, Voice, Crash, Whoosh, Skid, Rain, Blip,
    // The engine's layers: four engine speeds, each under load and coasting.
    EngineLowOn, EngineLowOff, EngineMidOn, EngineMidOff, EngineHighOn, EngineHighOff, EngineTopOn, EngineTopOff,
    Wind, Landing,
    // A hover motor's turbine, pushing and idling: a whine that is pitched with its speed.
    HoverOn, HoverOff,
  };
  /// Every sound, for tables that go through them all.
  static constexpr int kSoundCount = static_cast<int>(Sound::HoverOff) + 1;
  /// Sounds that loop seamlessly at their length.
  static bool loops(Sound s);
  static constexpr int kSampleRate = engine::AudioClip::kSampleRate;
  /// A countdown clip at least this long (seconds) is the whole "3, 2, 1, go".
  static constexpr float kCountdownRunSeconds = 2.0f;
  /// Longest clip synthesised; a longer clip plays silence past it.
  static constexpr float kMaxSeconds = 600.0f;

  /// What a clip's name asks for, from its words ("MenuMusic", "engine_hum",
  /// "countdown-go", ...). A name of no known kind is a short blip.
  static Sound classify(std::string_view name, float length);
  static std::string_view soundName(Sound s);
  /// `seconds` of the sound at kSampleRate, -1..1, deterministic for a seed.
  static std::vector<float> synthesise(Sound sound, float seconds, std::uint32_t seed);
  /// The music recording (MusicRecordings.h) of this sound and length, decoded;
  /// empty when there is none. Only a clip of the recording's own length
  /// plays it: cut or stretched, it would no longer loop.
  static std::vector<float> recording(Sound sound, float seconds);
  /// What a clip plays: its recording when there is one, else the synthesis.
  static std::vector<float> make(Sound sound, float seconds, std::uint32_t seed);

  /// Clips up to this long (seconds) are made on the spot when they play unprepared.
  static constexpr float kAtOnceSeconds = 1.5f;

  SoundBank();
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  /// A clip's samples and what keeps them alive; false while not ready.
  struct ClipSamples {
    Mixer::Samples samples;
    std::shared_ptr<const void> owner;
    explicit operator bool() const { return owner != nullptr; }
  };
  /// The clip's own samples when it has them; a music clip with a recording
  /// of its length, the recording itself (each voice decodes it as it plays);
  /// otherwise the bank's, made on first use and kept as 16-bit samples; none
  /// while a long clip is still being made (or for no clip).
  ClipSamples samplesFor(const std::shared_ptr<const engine::AudioClip>& clip);
  /// -1..1 floats as the bank keeps them: 16-bit, rounded, clamped.
  using Pcm = std::vector<std::int16_t>;
  static Pcm toPcm(const std::vector<float>& samples);
  /// Starts making a clip's samples on the worker, so they are ready when it
  /// first plays; returns at once, whatever the clip's length.
  void prepare(const engine::AudioClip& clip);
  /// Clips made or being made.
  std::size_t size() const;

private:
  using Key = std::pair<std::string, float>;
  struct Entry {
    std::shared_ptr<const Pcm> samples;  ///< null until made
    Mixer::Samples streamed;             ///< a recording played as it is decoded
  };
  struct Job {
    Key key;
    Sound sound;
    std::uint32_t seed;
  };
  /// The entry for a clip, queueing or making it first if it is new.
  /// `playingNow`: a short clip not made yet is made here rather than waited for.
  Entry& entryFor(const engine::AudioClip& clip, std::unique_lock<std::mutex>& lock, bool playingNow);
#ifndef __EMSCRIPTEN__
  void work(std::stop_token stop);
#endif

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::map<Key, Entry> cache_;
  std::deque<Job> jobs_;
#ifndef __EMSCRIPTEN__
  std::jthread worker_;  ///< last: it starts once the rest is ready, and stops first
#endif
};

}  // namespace desktop
