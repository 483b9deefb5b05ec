#pragma once
// The sound card: an SDL audio device fed from the main thread once a frame
// with the mix of the engine's voices, kept a few frames ahead. When no
// device opens (no sound card, no server), it falls back to SDL's "dummy"
// driver with one log line, so the game runs the same. The device is opened
// by start(), once the first frame is on screen: a sound server can take
// tens of milliseconds to answer, and nothing plays before that frame.

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/Mixer.h"
#include "desktop/SoundBank.h"

namespace engine {
class Engine;
}

namespace desktop {

class AudioOutput {
public:
  static constexpr int kRate = 44100;
  /// How much sound is kept queued ahead of the speaker.
  static constexpr double kAheadSeconds = 0.06;

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  /// Opens the device (once; later calls do nothing).
  void start();
  /// After each engine frame: mixes the voices and tops up the queue (and
  /// only makes the clips while the device is not open yet).
  void pump(engine::Engine& engine);
  /// Starts synthesising the clips of the scene's audio sources, so that
  /// they are ready when they first play.
  void prepare(engine::Engine& engine);

  bool open() const { return device_ != 0; }
  const std::string& driver() const { return driver_; }
  SoundBank& bank() { return bank_; }

private:
  bool openDevice();

  bool started_ = false;
  std::uint32_t device_ = 0;
  std::string driver_;
  SoundBank bank_;
  Mixer mixer_{kRate, SoundBank::kSampleRate};
  std::vector<float> block_;
  std::vector<Mixer::Voice> voices_;
};

}  // namespace desktop
