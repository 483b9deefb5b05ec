/*
 * Holds the enabled sources and listeners, which add and remove themselves. Once per update it
 * advances the sources by unscaled time, and voices() builds a fresh snapshot of what is playing
 * from their state.
 */
#include "platform/engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"

namespace engine {

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}

void AudioSystem::setVolume(float v) {
  if (!std::isnan(v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::addSource(AudioSource& s) {
  // A second registration is ignored; a source listed twice would advance at double speed and
  // yield duplicate voices.
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.push_back(&s);
}

void AudioSystem::removeSource(AudioSource& s) { std::erase(sources_, &s); }

void AudioSystem::addListener(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) { std::erase(listeners_, &l); }

void AudioSystem::afterUpdate() {
  const double dt = engine_.time().unscaledDeltaTime();
  const std::uint64_t frame = engine_.time().frameCount();
  for (AudioSource* s : sources_) s->advance(dt, frame);
}

std::vector<AudioSystem::Voice> AudioSystem::voices() const {
  std::vector<Voice> out;
  const bool hearing = hasListener();
  for (const AudioSource* s : sources_) {
    if (s->paused_) continue;
    // Silent voices stay in the list with gain 0, so they keep their id and position. Source
    // volume 0.5 at global volume 0.5 gives base 0.25; a one-shot scaled by 2 then gets 0.5.
    const float base = hearing && !s->mute ? s->mixVolume() * volume_ : 0.0f;
    const float pitch = s->mixPitch();
    if (s->playing_ && s->clip) out.push_back({s->voiceId_, s->clip, s->position_, base, pitch, s->loop});
    for (const auto& shot : s->oneShots_) {
      out.push_back({shot.id, shot.clip, shot.position, base * shot.volumeScale, pitch, false});
    }
  }
  return out;
}

}  // namespace engine
