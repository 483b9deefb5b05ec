#include "desktop/AudioOutput.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <spdlog/spdlog.h>

#include "game/state/SoundManager_Script.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/AudioSystem.h"

namespace desktop {
namespace {

bool pathExists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::exists(p, ec);
}

/// Whether any of SDL's real audio drivers can have somewhere to play: a
/// sound server's socket or an ALSA playback device. Without one, SDL's
/// drivers each fail in turn, ALSA after ~100 ms and six lines on stderr.
bool soundDeviceMayExist() {
  // Whoever names a driver or a server gets it tried.
  for (const char* var : {"SDL_AUDIODRIVER", "PULSE_SERVER", "JACK_DEFAULT_SERVER"}) {
    if (const char* v = std::getenv(var); v && *v) return true;
  }
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
    const std::filesystem::path dir(run);
    if (pathExists(dir / "pulse" / "native") || pathExists(dir / "pipewire-0")) return true;
  }
  if (pathExists("/run/pulse/native")) return true;  // a system-wide server
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("pcmC", 0) == 0 && name.back() == 'p') return true;
  }
  return false;
}

}  // namespace

AudioOutput::AudioOutput() = default;

void AudioOutput::start() {
  if (started_) return;
  started_ = true;
  if (!soundDeviceMayExist()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (openDevice()) {
      spdlog::info("No sound card or sound server here; playing to SDL's dummy audio driver");
    } else {
      spdlog::warn("No sound at all: {}", SDL_GetError());
    }
    return;
  }
  if (openDevice()) return;
  const std::string reason = SDL_GetError();
  // No sound card here: carry on with SDL's silent driver.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (openDevice()) {
    spdlog::info("No sound device ({}); playing to SDL's dummy audio driver", reason);
  } else {
    spdlog::warn("No sound at all: {} (then {})", reason, SDL_GetError());
  }
}

AudioOutput::~AudioOutput() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool AudioOutput::openDevice() {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = nullptr;  // queued from the main thread
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!device_) return false;
  const char* d = SDL_GetCurrentAudioDriver();
  driver_ = d ? d : "";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioOutput::prepare(engine::Engine& engine) {
  for (const engine::AudioSource* s : engine.findObjectsOfType<engine::AudioSource>(true)) {
    if (s->clip) bank_.prepare(*s->clip);
  }
  // The sound manager keeps its clips off its channels until a scene asks
  // for one; make them now, so the music is ready when the level starts.
  if (const SoundManager_Script* sound = SoundManager_Script::_instance.get()) {
    for (const auto* clip : {&sound->mmSound, &sound->gpSound, &sound->buttonClick, &sound->levelFail, &sound->levelComplete,
                             &sound->transitionSound, &sound->crowd, &sound->countdown, &sound->coins, &sound->carUnlock,
                             &sound->carStart}) {
      if (*clip) bank_.prepare(**clip);
    }
  }
}

void AudioOutput::pump(engine::Engine& engine) {
  voices_.clear();
  for (const auto& v : engine.service<engine::AudioSystem>().voices()) {
    // A clip still being made is silent for now; it joins at the model's
    // place in it once it is ready.
    auto made = bank_.samplesFor(v.clip);
    if (!made) continue;
    voices_.push_back({v.id, made.samples, std::move(made.owner), v.clip->length, v.position, v.gain, v.pitch, v.loop});
  }
  if (!device_) return;
  const auto queued = static_cast<long>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
  const auto target = static_cast<long>(kAheadSeconds * kRate);
  const long wanted = std::min(target - queued, target);
  if (wanted <= 0) return;
  block_.resize(static_cast<std::size_t>(wanted));
  mixer_.mix(voices_, block_);
  SDL_QueueAudio(device_, block_.data(), static_cast<Uint32>(block_.size() * sizeof(float)));
}

}  // namespace desktop
