/*
 * Keeps the playback state of one clip and its one-shots; no sound is produced here. Starting
 * either takes a voice id from AudioSystem and notes the current frame. AudioSystem then moves the
 * positions through advance() and reads them when it lists the voices.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioSystem.h"

namespace engine {
// std::clamp hands NaN back unchanged, as comparisons with it are false, so it is caught first.
float AudioSource::mixPitch() const { return std::isnan(pitch) ? 0.0f : std::clamp(pitch, 0.0f, 3.0f); }
float AudioSource::mixVolume() const { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::play() {
  if (!clip) {
    spdlog::warn("AudioSource on '{}': play() with no clip", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    spdlog::warn("AudioSource on '{}': cannot play while disabled or inactive", gameObject().name());
    return;
  }
  playing_ = true;
  // The pause flag is shared with the one-shots, so starting the clip also lets held one-shots go
  // on.
  paused_ = false;
  position_ = 0.0;
  voiceId_ = engine().service<AudioSystem>().nextVoiceId();
  startFrame_ = engine().time().frameCount();
}

void AudioSource::stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0;
  oneShots_.clear();
}

void AudioSource::pause() {
  // With nothing to hold the call is ignored; otherwise a later one-shot would start out paused.
  if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::unPause() { paused_ = false; }

void AudioSource::setTime(float seconds) {
  const double length = clip ? clip->length : 0.0;
  position_ = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, length);
}

void AudioSource::playOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
  if (!oneShot) {
    spdlog::warn("AudioSource on '{}': playOneShot() with no clip", gameObject().name());
    return;
  }
  if (!isActiveAndEnabled()) {
    spdlog::warn("AudioSource on '{}': cannot play while disabled or inactive", gameObject().name());
    return;
  }
  // A scale that is not a finite, positive number plays silently rather than
  // feeding NaN or infinity into the mix.
  if (!std::isfinite(volumeScale) || volumeScale < 0.0f) volumeScale = 0.0f;
  AudioSystem& audio = engine().service<AudioSystem>();
  oneShots_.push_back({audio.nextVoiceId(), std::move(oneShot), 0.0, volumeScale, engine().time().frameCount()});
}

void AudioSource::onEnable() {
  engine().service<AudioSystem>().addSource(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  stop();
  engine().service<AudioSystem>().removeSource(*this);
}

void AudioSource::advance(double realSeconds, std::uint64_t frame) {
  if (paused_) return;
  const double step = realSeconds * mixPitch();
  if (playing_ && startFrame_ != frame) {
    const double length = clip ? clip->length : 0.0;
    position_ += step;
    if (position_ >= length) {
      if (loop && length > 0.0) {
        // The overshoot is kept so that loops stay in time: 1.9 s plus a step of 0.3 in a 2 s clip
        // gives 0.2. The length test above keeps fmod from a zero divisor, which would yield NaN.
        position_ = std::fmod(position_, length);
      } else {
        playing_ = false;
        position_ = 0.0;
      }
    }
  }
  for (OneShot& shot : oneShots_) {
    if (shot.startFrame != frame) shot.position += step;
  }
  // The clip is never null here, because playOneShot() turns null away. A clip of length 0 goes
  // even in its starting frame, since 0 >= 0.
  std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->length; });
}

}  // namespace engine
