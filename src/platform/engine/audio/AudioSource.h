#pragma once
// Plays a clip, plus any number of one-shot clips on top. Playback runs in
// real time times the pitch (so music and menu sounds go on while the game is
// frozen), advanced by AudioSystem after update: a non-looping clip stops by
// itself at its end, headless too. A voice started during a frame starts
// moving in the next one.
//
// Disabling the source or deactivating its object stops it; enabling it
// again plays the clip from the start when playOnAwake is set.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;  ///< 0..1; values outside are clamped when mixed
  float pitch = 1.0f;   ///< playback rate, 0..3 (clamped when advanced); 0 holds still
  bool loop = false;
  bool mute = false;    ///< keeps playing, silently
  bool playOnAwake = true;

  /// Plays the clip from the start. Logs a warning and does nothing with no
  /// clip, or while the source is not active and enabled.
  void play();
  /// Stops the clip and every one-shot; the time goes back to 0.
  void stop();
  /// Holds the clip and the one-shots where they are; unPause() goes on.
  void pause();
  void unPause();
  /// Playing and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return playing_ && paused_; }
  /// Seconds into the clip.
  float time() const { return static_cast<float>(position_); }
  /// Clamped to 0..clip length.
  void setTime(float seconds);

  /// Plays `oneShot` once over whatever else plays, at volume x volumeScale.
  void playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
  std::size_t oneShotCount() const { return oneShots_.size(); }

  void onEnable() override;
  void onDisable() override;

private:
  friend class AudioSystem;
  struct OneShot {
    std::uint64_t id;
    std::shared_ptr<const AudioClip> clip;
    double position;
    float volumeScale;
    std::uint64_t startFrame;
  };

  void advance(double realSeconds, std::uint64_t frame);
  /// The settings as the mixer uses them: pitch in 0..3, volume in 0..1, and
  /// a value that is not a number counts as 0.
  float mixPitch() const;
  float mixVolume() const;

  bool playing_ = false;
  bool paused_ = false;
  double position_ = 0.0;
  std::uint64_t voiceId_ = 0;
  std::uint64_t startFrame_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
