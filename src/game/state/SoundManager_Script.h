#pragma once
// The game's one sound player. It lives on an object made in the splash
// scene and survives every scene load; a copy made later (a scene that holds
// one is loaded again) destroys its own object by the end of that frame, so
// music started in one scene plays on into the next.
//
// Its object carries an audio listener and at least four children with an
// audio source each. No channel is kept by reference: every operation looks
// its child up again by index.
//   child 0  music    menu and gameplay music, crowd cheer, otherGP_Sound
//   child 1  (none)   no operation addresses it
//   child 2  effects  click, countdown, transition, coins, unlock, engine start
//   child 3  result   level failed / level completed jingles
// A channel plays one clip at a time: a new clip cuts off the one before.
// Volume and loop flag stay as last set; only otherGP_Sound (and callers
// that set it themselves) change the loop flag.
//
// The master volume is the engine's global listener volume. Only the two
// slider handlers store the volumes ("savedVolume", "savedMusicVolume"); the
// menu reads them back at its start through the two setters.
//
// Callers test `_instance` before every call (the menu's start excepted).

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/Store.h"
#include "platform/engine/ui/Slider.h"

class SoundManager_Script : public engine::Component {
public:
  using AudioClip = std::shared_ptr<const engine::AudioClip>;

  /// The live sound manager: the first one created; never cleared.
  static inline engine::Ref<SoundManager_Script> _instance;

  /// Child index of each channel.
  static constexpr std::size_t kMusicChannel = 0;
  static constexpr std::size_t kEffectsChannel = 2;
  static constexpr std::size_t kResultChannel = 3;

  /// A volume the sliders stored ("savedVolume", "savedMusicVolume"), read
  /// back: anything but a number in 0..1 is not one a slider wrote, and the
  /// full volume is used instead, with a warning.
  static float storedVolume(engine::Store& store, const char* key);

  // Clips, set by the scene.
  AudioClip mmSound;          ///< menu music
  AudioClip gpSound;          ///< gameplay music
  AudioClip buttonClick;
  AudioClip levelFail;        ///< result jingle of a failed run
  AudioClip levelComplete;    ///< result jingle of a completed run
  AudioClip transitionSound;
  AudioClip crowd;            ///< cheer at the finish line
  AudioClip countdown;        ///< the whole "3, 2, 1, go" of a level start
  AudioClip coins;            ///< one tick of the coin count-up
  AudioClip carUnlock;
  AudioClip carStart;

  /// The menu's two sliders; assigned afresh at every menu start.
  engine::Ref<engine::Slider> volumeSilder;
  engine::Ref<engine::Slider> musicSilder;

  void awake() override;

  // Slider handlers: apply and store the value.
  void changeVolume();
  void changeMusic_Vol();
  // Apply a saved value and show it on the slider; store nothing.
  void set_AudioListinerVolume(float temp);
  void set_AudioListinerMusic(float temp);

  void playMusic_Sound(AudioClip temp, float volume);
  void gp_Sound_Stop();
  /// Starts the music channel's clip again from its beginning.
  void gp_Sound_Resume();
  void buttonClickSound();
  void CountDownEffect();
  void levelFail_Or_CompleteSound(AudioClip temp);
  void Stop_levelFail_Or_CompleteSound();
  /// Music channel: plays `temp` and sets the channel's loop flag to `t1`.
  void otherGP_Sound(AudioClip temp, bool t1);
  void TransionSound();
  void Crowd_Sound(AudioClip temp, float volume);
  void CoinAddupSound();
  void CarUnlockedSound();
  void CarStartSound();
  void CarSopSound();

  /// The audio source of child `index` (throws MissingReference when the
  /// child or its source is missing).
  engine::AudioSource& channel(std::size_t index) const;

private:
  /// Gives the channel `clip` and starts it; a missing clip leaves the
  /// channel silent.
  void playOn(std::size_t index, const AudioClip& clip);
};
