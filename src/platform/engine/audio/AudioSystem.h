#pragma once
// The engine's audio model: the global volume and the list of voices the
// mixer (the desktop front end) plays. It advances every active source after
// update, in real time.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineService {
public:
  /// One sound being played, as the mixer needs it.
  struct Voice {
    std::uint64_t id;  ///< stays the same while this voice plays; a new play() is a new id
    std::shared_ptr<const AudioClip> clip;
    double position;   ///< seconds into the clip
    /// source volume x one-shot scale x global volume; 0 when muted or with
    /// no enabled listener.
    float gain;
    float pitch;
    bool loop;
  };

  explicit AudioSystem(Engine& engine);

  float volume() const { return volume_; }
  /// Clamped to 0..1; a value that is not a number is ignored.
  void setVolume(float v);
  bool hasListener() const { return !listeners_.empty(); }

  /// Every playing voice of every active source; paused ones are left out
  /// and come back with the same id and position when unpaused.
  std::vector<Voice> voices() const;

  void afterUpdate() override;

private:
  friend class AudioSource;
  friend class AudioListener;

  void addSource(AudioSource& s);
  void removeSource(AudioSource& s);
  void addListener(AudioListener& l);
  void removeListener(AudioListener& l);
  std::uint64_t nextVoiceId() { return ++lastVoiceId_; }

  Engine& engine_;
  float volume_ = 1.0f;
  // Registered on enable and removed on disable, which the engine always runs
  // before a component is freed.
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::uint64_t lastVoiceId_ = 0;
};

}  // namespace engine
