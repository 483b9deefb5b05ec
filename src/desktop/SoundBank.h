#pragma once
// The game's sounds, synthesised at start-up instead of loaded: the engine's
// clips carry a name and a length, and the bank makes samples for them from
// what the name says (menu or gameplay music, click, countdown beeps,
// jingles, crowd, coins, unlock, engine start, the engine hum, boost loop and
// one-shots, ring tones, voice-line placeholders, crashes, whooshes, skids).
// The same name and length always give the same samples. Loops (music, hum,
// crowd, boost, rain) join seamlessly at their length.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/audio/AudioClip.h"

namespace desktop {

class SoundBank {
public:
  enum class Sound {
    MenuMusic, GameMusic, Click, Beep, BeepGo, Jingle, JingleLose, Crowd, Coins, Unlock, EngineStart,
    EngineHum, BoostLoop, BoostShot, Ring, Voice, Crash, Whoosh, Skid, Rain, Blip,
  };
  static constexpr int kSampleRate = engine::AudioClip::kSampleRate;
  /// Longest clip synthesised; a longer clip plays silence past it.
  static constexpr float kMaxSeconds = 600.0f;

  /// What a clip's name asks for, from its words ("MenuMusic", "engine_hum",
  /// "countdown-go", ...). A name of no known kind is a short blip.
  static Sound classify(std::string_view name, float length);
  static std::string_view soundName(Sound s);
  /// `seconds` of the sound at kSampleRate, -1..1, deterministic for a seed.
  static std::vector<float> synthesise(Sound sound, float seconds, std::uint32_t seed);

  /// The clip's own samples when it has them; otherwise the bank's, made on
  /// first use and kept.
  const std::vector<float>& samplesFor(const engine::AudioClip& clip);
  std::size_t size() const { return cache_.size(); }

private:
  std::map<std::pair<std::string, float>, std::vector<float>> cache_;
};

}  // namespace desktop
