/*
 * Plays the game's music, effects and result jingles through audio sources on child objects, and
 * applies the volumes the sliders choose. Clip methods pass a clip and a channel index to playOn,
 * which finds the source through channel() and starts or silences it. Volumes travel two ways: the
 * slider handlers apply and store a value, while the setters apply a given value and move the
 * slider silently. Both ways need the slider references assigned first.
 */
#include "game/state/SoundManager_Script.h"

#include <cmath>
#include <string>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MissingReference.h"
#include "platform/engine/Transform.h"
#include "platform/engine/audio/AudioSystem.h"

void SoundManager_Script::awake() {
  if (!_instance) {
    _instance = this;
    spdlog::debug("Sound manager: '{}' plays the game's sounds", gameObject().name());
  } else if (_instance.get() != this) {
    // A scene holding a manager was loaded again: the first one plays on.
    spdlog::debug("Sound manager: '{}' is a copy and removes itself", gameObject().name());
    gameObject().destroy();
  }
  gameObject().dontDestroyOnLoad();
}

float SoundManager_Script::storedVolume(engine::Store& store, const char* key) {
  const float v = store.getFloat(key, 1.0f);
  if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return v;
  spdlog::warn("Saved {} {} is not a volume of 0..1; using 1", key, v);
  return 1.0f;
}

engine::AudioSource& SoundManager_Script::channel(std::size_t index) const {
  const engine::Transform& root = transform();
  // Tested before child() is called: with three children, index 2 passes and index 3 throws.
  if (index >= root.childCount()) {
    throw engine::MissingReference("sound manager '" + gameObject().name() + "' has no channel " + std::to_string(index));
  }
  auto* source = root.child(index).gameObject().getComponent<engine::AudioSource>();
  if (!source) {
    throw engine::MissingReference("sound channel " + std::to_string(index) + " of '" + gameObject().name() +
                                   "' has no audio source");
  }
  return *source;
}

void SoundManager_Script::playOn(std::size_t index, const AudioClip& clip) {
  engine::AudioSource& source = channel(index);
  // Replaced even when the new clip is empty, which keeps gp_Sound_Resume from restarting the old
  // music.
  source.clip = clip;
  // The channel's old clip is cut off either way; no clip means silence.
  if (clip) {
    spdlog::debug("Sound manager: channel {} plays '{}'", index, clip->name);
    source.play();
  } else {
    spdlog::debug("Sound manager: channel {} given no clip; silent", index);
    source.stop();
  }
}

void SoundManager_Script::changeVolume() {
  const float v = volumeSilder->value();
  engine().service<engine::AudioSystem>().setVolume(v);
  engine().store().setFloat("savedVolume", v);
}

void SoundManager_Script::changeMusic_Vol() {
  const float v = musicSilder->value();
  channel(kMusicChannel).volume = v;
  engine().store().setFloat("savedMusicVolume", v);
}

void SoundManager_Script::set_AudioListinerVolume(float temp) {
  engine().service<engine::AudioSystem>().setVolume(temp);
  // Showing the saved value must not store it again.
  volumeSilder->setValueWithoutNotify(temp);
}

void SoundManager_Script::set_AudioListinerMusic(float temp) {
  channel(kMusicChannel).volume = temp;
  musicSilder->setValueWithoutNotify(temp);
}

// The volume outlasts the clip: after a cheer at 0.07, otherGP_Sound and gp_Sound_Resume also play
// at 0.07 until something sets this channel's volume again.
void SoundManager_Script::playMusic_Sound(AudioClip temp, float volume) {
  playOn(kMusicChannel, temp);
  channel(kMusicChannel).volume = volume;
  if (temp) spdlog::info("Music: '{}' at volume {}", temp->name, volume);
}

void SoundManager_Script::gp_Sound_Stop() { channel(kMusicChannel).stop(); }

void SoundManager_Script::gp_Sound_Resume() {
  engine::AudioSource& music = channel(kMusicChannel);
  if (music.clip) music.play();
}

void SoundManager_Script::buttonClickSound() { playOn(kEffectsChannel, buttonClick); }

// Shares its channel with the button click, so a click during the countdown silences the rest of
// it.
void SoundManager_Script::CountDownEffect() { playOn(kEffectsChannel, countdown); }

void SoundManager_Script::levelFail_Or_CompleteSound(AudioClip temp) { playOn(kResultChannel, temp); }

void SoundManager_Script::Stop_levelFail_Or_CompleteSound() { channel(kResultChannel).stop(); }

void SoundManager_Script::otherGP_Sound(AudioClip temp, bool t1) {
  playOn(kMusicChannel, temp);
  // After a call with false, music started by playMusic_Sound also plays just once, since that
  // method leaves the flag alone.
  channel(kMusicChannel).loop = t1;
}

void SoundManager_Script::TransionSound() { playOn(kEffectsChannel, transitionSound); }

void SoundManager_Script::Crowd_Sound(AudioClip temp, float volume) { playMusic_Sound(std::move(temp), volume); }

void SoundManager_Script::CoinAddupSound() { playOn(kEffectsChannel, coins); }

void SoundManager_Script::CarUnlockedSound() { playOn(kEffectsChannel, carUnlock); }

void SoundManager_Script::CarStartSound() { playOn(kEffectsChannel, carStart); }

// Stops whatever the effects channel is playing, so a coin tick or a click is cut off too.
void SoundManager_Script::CarSopSound() { channel(kEffectsChannel).stop(); }
